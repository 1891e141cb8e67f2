#pragma once
// A rigid body: makes its object move under gravity, forces and contacts. Its colliders are the
// ones on its object and below it (down to another rigid body); the centre of mass is the volume
// centre of its solid colliders, or the object's origin when it has none.
//
// Forces are continuous: what is added between two physics steps is summed and acts during the
// next step only, so a force added every frame scaled by the frame's duration acts like an
// impulse spread over the frame. Added outside a step (a frame moment, a delayed call), it acts
// in the next step.
//
// A body never sleeps: a resting or fully frozen body keeps reporting its contacts every step.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Maths.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

namespace physics {
struct BodyState;
}

// Axes a rigid body may not move along or turn about, in world space; combine with |.
namespace freeze {
inline constexpr int None = 0;
inline constexpr int PositionX = 1 << 0;
inline constexpr int PositionY = 1 << 1;
inline constexpr int PositionZ = 1 << 2;
inline constexpr int RotationX = 1 << 3;
inline constexpr int RotationY = 1 << 4;
inline constexpr int RotationZ = 1 << 5;
inline constexpr int Position = PositionX | PositionY | PositionZ;
inline constexpr int Rotation = RotationX | RotationY | RotationZ;
inline constexpr int All = Position | Rotation;
}  // namespace freeze

class RigidBody : public Component {
public:
    ENG_COMPONENT_KIND(RigidBody);

    // Kilograms, > 0 and finite; other values are refused with a log line.
    float mass() const { return mass_; }
    void setMass(float kg);
    // Linear drag per second, >= 0: with no other force the speed falls as e^(−drag × t).
    float drag() const { return drag_; }
    void setDrag(float perSecond);
    // Angular drag per second, >= 0, the same law for the turning speed.
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float perSecond);
    // Whether the world's gravity pulls on this body.
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on);
    // A kinematic body is moved only by game code (through its transform); it pushes dynamic
    // bodies and feels nothing itself.
    bool isKinematic() const { return kinematic_; }
    void setKinematic(bool on);
    // Frozen axes (freeze:: flags, 0..63). Freezing an axis also stops the motion along it.
    int constraints() const { return constraints_; }
    void setConstraints(int freezeMask);

    // World velocity, metres per second.
    Vec3 velocity() const;
    void setVelocity(const Vec3& v);
    // World turning speed about each axis, degrees per second (positive y swings +z towards +x).
    Vec3 angularVelocity() const;
    void setAngularVelocity(const Vec3& degreesPerSecond);
    // The centre of mass in world space, metres.
    Vec3 worldCenterOfMass() const;

    // Force in newtons along world axes, through the centre of mass.
    void addForce(const Vec3& force);
    // Force in newtons along the object's own axes, through the centre of mass.
    void addRelativeForce(const Vec3& force);
    // Torque in newton metres about world axes.
    void addTorque(const Vec3& torque);
    // Torque in newton metres about the object's own axes.
    void addRelativeTorque(const Vec3& torque);
    // Force in newtons along world axes acting at a world point (metres); off the centre of mass
    // it also turns the body.
    void addForceAtPosition(const Vec3& force, const Vec3& worldPoint);

    // Object active and the body not being destroyed.
    bool isLive() const;

protected:
    void onAttached() override;
    void onDetached() override;

private:
    friend class PhysicsWorld;
    friend struct PhysicsWorld::Impl;
    bool acceptForce(const Vec3& v, const char* what);
    bool acceptInput(bool ok, const char* what);
    void changed(bool rebuild);

    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool kinematic_ = false;
    int constraints_ = freeze::None;
    // Velocities kept while the body is not in the world (before its first step, while inactive).
    Vec3 velocity_{0};
    Vec3 angularVelocity_{0};  // radians per second
    Vec3 pendingForce_{0};
    Vec3 pendingTorque_{0};
    bool badInputLogged_ = false;
    physics::BodyState* state_ = nullptr;
};

}  // namespace eng
