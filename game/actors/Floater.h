#pragma once
// Floats its rigid body on a flat water plane: below floatHeight over the water level the
// buoyancy point is pushed up, the harder the deeper it sinks, and damped by its rising speed, so
// the body bobs on the plane. Stands in for real buoyancy wherever a scene has a calm sea.

#include "engine/core/Behaviour.h"
#include "engine/core/Maths.h"

namespace eng {
class RigidBody;
}

namespace game {

class Floater : public eng::Behaviour {
public:
    // Registers the designer fields and handlers under the type's scene name.
    static void describe(eng::TypeBuilder<Floater>& type);

    float waterLevel = 0;                      // world height of the water plane, metres
    float floatHeight = 1;                     // metres over the water where the lift fades to nothing, > 0
    eng::Vec3 buoyancyCentreOffset{0, 0, 0};   // buoyancy point in the object's own axes, metres
    float bounceDamp = 0;                      // seconds per metre: rising speed that cancels the lift

    void onPhysicsStep() override;

    // The uplift at a buoyancy point height with a vertical speed under gravity; zero at or
    // above floatHeight over the water. Not scaled by mass.
    eng::Vec3 upliftAt(float pointHeight, float verticalSpeed, const eng::Vec3& gravity) const;

private:
    bool warned_ = false;
};

}  // namespace game
