#pragma once
// The planar reflection on "Undalia_reflectionObject": whenever a camera is about to draw the
// plane, the scene is drawn once more from that camera's mirror image into a square texture, with
// the near plane of the projection replaced by the mirror plane so that nothing below the mirror
// shows. The texture goes on the plane's material as "_ReflectionTex", where the surface update
// picks it up. One hidden reflection camera per viewing camera; all share the one texture.

#include <cstdint>
#include <map>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Maths.h"

namespace eng {
class Camera;
class RenderTarget;
class SceneObject;
}  // namespace eng

namespace water {

class Undalia_reflectionMirror : public eng::Behaviour {
public:
    // Registers the designer fields and handlers under the type's scene name.
    static void describe(eng::TypeBuilder<Undalia_reflectionMirror>& type);

    bool m_DisablePixelLights = true;  // draw the reflection without per-pixel lights
    int m_TextureSize = 256;  // reflection texture width and height, pixels, >= 1
    float m_ClipPlaneOffset = 0.07f;  // metres the clip plane moves along the plane's normal
    std::uint32_t m_ReflectLayers = 0xffffffffu;  // layers drawn in the reflection (never the water's)
    // One hidden reflection camera per viewing camera, by the viewing camera's id (a camera made
    // where a gone one was is another camera). An entry goes with its viewing camera.
    struct ReflectionCamera {
        eng::Ref<eng::Camera> viewing;
        eng::Ref<eng::Camera> reflection;
    };
    std::map<std::uint64_t, ReflectionCamera> m_ReflectionCameras;
    std::shared_ptr<eng::RenderTarget> m_ReflectionTexture;  // the shared reflection image
    int m_OldReflectionTextureSize = 0;
    bool m_hasRendered = false;
    float m_ReflectionDistance = 200.0f;  // stored, not read
    bool m_doRender = true;  // stored, not read

    // Set while any mirror draws, so a mirror inside another mirror's reflection draws nothing.
    static bool s_InsideRendering;

    void onWillDraw(eng::Camera& camera) override;
    void onLateFrame() override;
    void onDisabled() override;

    // Reflection about the plane (a, b, c, d), a·x + b·y + c·z + d = 0 with (a, b, c) unit length.
    static eng::Mat4 CalculateReflectionMatrix(const eng::Vec4& plane);
    // The projection with its near plane replaced by a camera-space plane (visible side positive).
    static eng::Mat4 CalculateObliqueMatrix(const eng::Mat4& projection, const eng::Vec4& clipPlane);

private:
    eng::Camera* CreateMirrorObjects(eng::Camera& current);
    // Drops the entries of viewing cameras that have gone, with their reflection cameras.
    void forgetGoneCameras();
    std::uint64_t seenStructure_ = 0;
    void UpdateCameraModes(const eng::Camera& src, eng::Camera& dest) const;
    eng::Vec4 CameraSpacePlane(const eng::Mat4& worldToCamera, const eng::Vec3& pos, const eng::Vec3& normal,
                               float sideSign) const;
};

}  // namespace water
