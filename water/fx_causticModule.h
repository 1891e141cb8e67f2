#pragma once
// Caustics: the moving light patterns sunlight draws on a shallow sea floor, made of a pool of
// spot lights that point straight down from the surface and project an animated image sequence.
//
// fx_causticModule, on the object named "_caustic_effects", makes the pool from a template light,
// steps the image sequence at causticFPS and keeps the lights on a grid snapped to multiples of
// `step` around the tracked object (the water module's setTrack, else the main camera). A layout
// happens only once the tracked object has moved 3 metres or more since the last one, or when
// manualUpdate asks for it; a light within half the range of the tracked object is never moved.

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Maths.h"

namespace eng {
class SceneObject;
class Texture2D;
}  // namespace eng

namespace water {

class UndaliaModule;
class fx_causticObject;

class fx_causticModule : public eng::Behaviour {
public:
    // Registers the designer fields and handlers under the type's scene name.
    static void describe(eng::TypeBuilder<fx_causticModule>& type);

    // ---- Designer fields -------------------------------------------------------------------
    bool enableCaustics = true;  // caustics on; every light follows it
    eng::Colour causticTint{1, 1, 1, 1};  // tint of every light, 0..1
    float causticRange = 50;  // metres: radius of the grid around the tracked object, > 0
    eng::Ref<eng::SceneObject> sceneLightObject;  // the sun, whose colour and intensity the lights take; empty: the brightest directional light
    eng::Ref<eng::SceneObject> causticObject;  // the template light copied into the pool
    int useTheseLayers = -1;  // layers the lights shine on, bit n = layer n; -1 every layer
    int causticFPS = 32;  // image frames per second and light updates per second, >= 1
    float animationSpeed = 1;  // above 0 kept within 0.001..3; at 0 or below the image sequence stands
    std::vector<std::shared_ptr<eng::Texture2D>> causticFrames;  // the image sequence
    bool manualUpdate = false;  // one more layout at the next update

    // ---- State -----------------------------------------------------------------------------
    std::shared_ptr<eng::Texture2D> useTex;  // the current frame
    bool useCaustics = true;  // decided at start
    int maxCausticEffects = 30;  // pool size; the water module's causticObjectNum from start
    float step = 40;  // metres between grid cells, recomputed at every layout
    eng::Ref<eng::SceneObject> followObject;  // the water module's setTrack
    eng::Ref<eng::SceneObject> useObject;  // what the layout follows: followObject or the main camera
    eng::Ref<UndaliaModule> moduleObject;  // found on creation
    int frameIndex = 0;  // the next frame of the sequence
    std::vector<eng::Ref<eng::SceneObject>> causticObjects;  // the pool
    std::vector<eng::Ref<fx_causticObject>> causticObjectsFX;  // the pool's lights
    bool hasStarted = false;  // the first layout is done
    eng::Vec3 savedPosition{0, 0, 0};  // tracked position at the last layout (y = 0)
    eng::Vec3 checkPos{0, 0, 0};  // tracked position now (y = 0)

    // Shared by every caustic module: start-delay steps taken so far, and after how many they
    // repeat.
    static int staggerOffset;
    static int staggerModulus;

    // ---- Moments and handlers --------------------------------------------------------------
    void onCreate() override;
    void onFirstFrame() override;
    // The next frame of the sequence and, when the tracked object moved, a layout. Called by name
    // every 1 / causticFPS seconds.
    void CausticEffectUpdate();
    // The grid layout.
    void SetGridSpace();
    // Takes a new start delay and schedules the updates again; or stops them.
    void RestartUpdates();
    void StopUpdates();

    // The grid spacing for a range and a pool size; never below 1 metre, so the cells advance.
    static float gridStep(float range, int lights);
    // To the nearest whole number, halves to the even one.
    static float roundHalfEven(float v);

private:
    eng::SceneObject* brightestSun();
    float takeStagger();
    void schedule(float stagger);
};

}  // namespace water
