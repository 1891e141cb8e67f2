#pragma once
// The late-frame update of a water surface: turns the surface's designer parameters into the
// properties of its main and far materials, scrolls the textures, keeps an infinite ocean under
// the camera and switches between the above- and below-water shaders and the reflection plane.
//
// Most properties are written only when their source changed since the last write (the surface's
// "current..." caches); the rows the shaders animate from are written every frame. Nothing runs in
// a frame where the main mesh was not visible to any camera.

namespace water {

class UndaliaObject;

class SurfaceUpdate {
public:
    // The whole late frame, steps in order (see the section index in the .cpp).
    static void lateFrame(UndaliaObject& w);
    // An infinite ocean that has not had its first update waits under the module's camera, where
    // the camera will see it (and the height query will find it).
    static void waitUnderCamera(UndaliaObject& w);

    // Infinite-ocean placement: snaps the object to the camera in steps of the snap distance and
    // records the scroll amounts that make the snap invisible. camera: world position of the
    // module's camera; farClip: its far clip distance in metres.
    static void placeOcean(UndaliaObject& w, const float cameraX, const float cameraZ, float farClip, int tier);
    // The texture offsets and the "_undalia_uv*" scroll values at game time t (seconds).
    static void scroll(UndaliaObject& w, float t);
};

}  // namespace water
