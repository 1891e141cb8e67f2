#pragma once
// A buoyancy point: on a floating object, or on child markers of one (the corners of a hull, each
// with its own fx_buoyancy and applyToParent set). A few times a second it asks the water module
// where the wavy surface is under it; below the surface band it lifts the rigid body at its own
// position in proportion to its depth, inside the band it damps the body's rise, and with
// inheritForce it pushes the body along the water's flow.
//
// Points update on their own schedule (every updateSpeed seconds), staggered in 0.05 s steps
// across up to twenty points so that their queries spread over time. A point far from the camera
// or outside its view skips the query and keeps acting on its last answer.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Maths.h"

namespace eng {
class MeshRenderer;
class RigidBody;
class SceneObject;
}  // namespace eng

namespace water {

class UndaliaModule;

class fx_buoyancy : public eng::Behaviour {
public:
    // Registers the designer fields and handlers under the type's scene name.
    static void describe(eng::TypeBuilder<fx_buoyancy>& type);

    // ---- Designer fields -------------------------------------------------------------------
    bool applyToParent = false;  // act on the parent's rigid body, or the nearest above (a marker)
    bool engageBuoyancy = false;  // apply forces at all
    float activationRange = 75;  // metres from the camera beyond which the query is skipped
    bool inheritForce = false;  // push along the flow while under the surface
    float updateSpeed = 0.065f;  // seconds between updates, > 0
    float buoyancyOffset = 0;  // metres added to the point's height before the comparison
    float buoyancyStrength = 1;  // lift scale, >= 0
    float maxVerticalSpeed = 5;  // metres per second of rise above which no lift is added
    float surfaceRange = 0.2f;  // metres: the band below the surface that counts as the surface
    float forceAmount = 1;  // flow push scale, >= 0
    float forceHeightFactor = 0;  // 0..1: how much the wave height ratio weakens the flow push
    // The offset and the band are used within +-kMaxOffset metres, the two scales within
    // 0..kMaxScale; a value that is not finite counts as 0.
    static constexpr float kMaxOffset = 1000;
    static constexpr float kMaxScale = 1000;

    // ---- Links -----------------------------------------------------------------------------
    eng::Ref<UndaliaModule> moduleObject;  // found on creation
    eng::Ref<eng::MeshRenderer> rendererComponent;  // debug marker mesh, own renderer
    eng::Ref<eng::RigidBody> rigidbodyComponent;  // the body that takes the forces
    eng::Ref<eng::SceneObject> physTarget;  // parent (applyToParent) or self: decides activation

    // ---- State -----------------------------------------------------------------------------
    bool isEnabled = true;
    float splitFac = 1;  // 1 / points under the parent: the lift is shared among them
    float stagger = 0;  // seconds added to this point's first update
    bool performHeight = false;
    float currRange = -1;  // metres to the camera at the last update
    float camRange = -1;  // viewport margin
    eng::Vec3 currCamPos{-1, -1, -1};  // viewport position of physTarget at the last update
    std::vector<float> heightValues;  // the last query's results
    float isOver = 0;  // 1 over water
    float waveHt = 0;  // wave height ratio
    float surfaceLevel = 0;  // metres: the wavy surface
    eng::Vec2 forceAngles{0, 0};  // flow direction (x, z)
    float forceSpeed = 0;  // water speed / 10
    float waveHeight = 0;  // metres: copy of surfaceLevel the force law uses
    float testObjectHeight = 0;  // metres: point height + buoyancyOffset
    float underwaterLevel = 0;  // metres below the surface, positive under
    bool isUnderwater = false;
    bool isUnder = false;  // the last update lifted
    float buoyancyFactor = 10;
    float forceMod = 0;  // newtons of the last lift
    float modTime = 0;
    float waveFac = 0;

    // Shared by all points: start-delay steps taken so far, and after how many they repeat.
    static int staggerOffset;
    static int staggerModulus;

    // ---- Moments and handlers --------------------------------------------------------------
    void onCreate() override;
    void onEnabled() override;
    void onFirstFrame() override;
    void onDisabled() override;
    // One update: query, then forces. Called by name on the point's schedule.
    void SetUpdate();

private:
    void takeStagger();
    void schedule();
};

}  // namespace water
