#pragma once
// One light of the caustic pool (see fx_causticModule.h). It sits at the water's base level under
// itself and points straight down; its colour is the sun's times the caustic tint, pulsing between
// 0.7 and 1 of it; it shines at twice the sun's intensity out to lightRange from the camera and
// fades to nothing over lightFalloff beyond, where it switches off.
//
// Each light asks for the water height once a second and updates at the module's causticFPS;
// both schedules are staggered in 0.05 s steps across the pool.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Maths.h"

namespace eng {
class Light;
class SceneObject;
}  // namespace eng

namespace water {

class UndaliaModule;
class fx_causticModule;

class fx_causticObject : public eng::Behaviour {
public:
    // Registers the designer fields and handlers under the type's scene name.
    static void describe(eng::TypeBuilder<fx_causticObject>& type);

    // ---- Designer fields -------------------------------------------------------------------
    bool setManual = false;  // stays where it is placed and keeps its own range and fade
    bool inheritLighting = true;  // take colour and intensity from the sun
    float lightRange = 20;  // metres from the camera at full intensity; 0.4 x causticRange unless setManual
    float lightFalloff = 20;  // metres beyond lightRange over which it fades; 0.2 x causticRange unless setManual
    float shiftTime = 5;  // seconds: period factor of the colour pulse; 3..15 from creation

    // ---- State -----------------------------------------------------------------------------
    float calcDist = 0;  // metres to the followed camera
    float surfaceHeight = 0;  // metres: the water's base level under the light + 0.4
    eng::Ref<eng::SceneObject> followObject;  // the water module's setCamera, else the main camera
    eng::Ref<UndaliaModule> moduleObject;
    eng::Ref<fx_causticModule> causticObject;  // on "_caustic_effects"
    eng::Ref<eng::Light> lightComponent;  // own spot light
    eng::Ref<eng::Light> sceneLightComponent;  // the sun's light
    float sceneIntense = 1;
    eng::Colour sceneTint{1, 1, 1, 1};
    eng::Colour localTint{1, 1, 1, 1};
    float lTime = 0;  // seconds since the last height update
    std::vector<float> heightValues;  // the last height query's results

    static int staggerOffset;
    static int staggerModulus;

    // ---- Moments and handlers --------------------------------------------------------------
    void onCreate() override;
    void onFirstFrame() override;
    // Placement, colour and fade; called by name at the module's causticFPS.
    void SetCaustics();
    // The water level under the light; called by name every second.
    void SetHeight();
    void RestartUpdates();
    void StopUpdates();

    // The pulse of the colour at game time t seconds: 0.7..1, period 2 pi x 0.4 x shiftTime.
    static float pulse(double t, float shiftTime);
    // Intensity before doubling at a distance from the camera: full to range, 0 at range + falloff.
    static float fade(float sceneIntense, float dist, float range, float falloff);

private:
    float takeStagger();
    void schedule(float stagger);
};

}  // namespace water
