#pragma once
// A collider: the shape of a scene object for contacts, triggers and ray casts.
//
// On an object that has a rigid body, or below one, the collider moves with that body; otherwise
// it is static (the world only moves it when game code moves its object). A trigger reports
// overlaps through the trigger moments and pushes nothing. The shape follows the object's lossy
// scale. Trigger moments need a rigid body on at least one side; collision moments need a body
// that is not kinematic on at least one side.

#include "engine/core/Component.h"
#include "engine/core/Maths.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/ShapeDesc.h"

namespace eng {

class RigidBody;
class PhysicsWorld;
namespace physics {
struct ColliderState;
}

class Collider : public Component {
public:
    ENG_COMPONENT_KIND(Collider);

    bool isTrigger() const { return trigger_; }
    void setTrigger(bool on);
    // A disabled collider takes part in nothing; its contacts end as if it had left.
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Centre of the shape in the object's own space, metres before scaling.
    Vec3 center() const { return center_; }
    void setCenter(const Vec3& c);

    // The rigid body this collider moves with: its own object's or the nearest above it; null
    // for a static collider.
    RigidBody* attachedBody() const;
    // Enabled, on an active object, not being destroyed.
    bool isLive() const;

    // The shape for the backend at the given lossy scale; kind None when there is nothing usable.
    virtual void describe(ShapeDesc& out, const Vec3& scale) const = 0;

protected:
    void onAttached() override;
    void onDetached() override;
    // The shape must be rebuilt before the next step or query.
    void shapeChanged();

private:
    friend class PhysicsWorld;
    friend struct PhysicsWorld::Impl;
    bool trigger_ = false;
    bool enabled_ = true;
    Vec3 center_{0};
    physics::ColliderState* state_ = nullptr;
};

}  // namespace eng
