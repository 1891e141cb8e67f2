/*
 * Checks what game code asks of a body, keeps it in the component's own fields and passes it on to
 * the physics world. Settings go through changed(), which needs the state_ that attaching
 * supplies, so values set earlier are simply stored. Velocities go straight to the Bullet body
 * while it is in the world, whereas forces and torques only add to pending sums. Refused input
 * leaves the stored values as they were.
 */
#include "engine/physics/RigidBody.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/bullet/Convert.h"
#include "engine/physics/bullet/WorldImpl.h"

namespace eng {

namespace {
std::string who(const RigidBody& b) { return "object '" + b.object().path() + "': rigid body"; }

// NaN and infinity fail isfinite, so neither can reach the stored drag values.
bool validRate(float v) { return std::isfinite(v) && v >= 0; }
}  // namespace

void RigidBody::setMass(float kg) {
    if (!(std::isfinite(kg) && kg > 0)) {
        logWarning(who(*this) + " mass " + std::to_string(kg) + " refused (must be above 0); kept " + std::to_string(mass_));
        return;
    }
    mass_ = kg;
    changed(false);
}

void RigidBody::setDrag(float perSecond) {
    if (!validRate(perSecond)) {
        logWarning(who(*this) + " drag " + std::to_string(perSecond) + " refused (must be 0 or more); kept " +
                   std::to_string(drag_));
        return;
    }
    drag_ = perSecond;
    changed(false);
}

void RigidBody::setAngularDrag(float perSecond) {
    if (!validRate(perSecond)) {
        logWarning(who(*this) + " angular drag " + std::to_string(perSecond) + " refused (must be 0 or more); kept " +
                   std::to_string(angularDrag_));
        return;
    }
    angularDrag_ = perSecond;
    changed(false);
}

void RigidBody::setUseGravity(bool on) {
    useGravity_ = on;
    changed(false);
}

void RigidBody::setKinematic(bool on) {
    // Setting the same value again must not cost a rebuild.
    if (kinematic_ == on) return;
    kinematic_ = on;
    changed(true);
}

void RigidBody::setConstraints(int freezeMask) {
    // Any bit above the sixth refuses the whole mask: 64 is refused, and so is -1, since its high
    // bits are set.
    if (freezeMask & ~freeze::All) {
        logWarning(who(*this) + " constraints " + std::to_string(freezeMask) + " have bits outside 0..63; kept " +
                   std::to_string(constraints_));
        return;
    }
    constraints_ = freezeMask;
    changed(false);
}

void RigidBody::changed(bool rebuild) {
    if (!state_) return;
    if (rebuild) {
        // Only marks the work as due; the body stays as built until the structure is next synced.
        // Until then kinematic_ can differ from builtKinematic, which is why the velocity setters
        // test the latter.
        state_->rebuild = true;
        state_->world->structureDirty = true;
    } else if (state_->inWorld) {
        state_->world->applyBodyParams(*state_);
    }
}

Vec3 RigidBody::velocity() const {
    if (state_ && state_->inWorld) return physics::toEng(state_->rb->getLinearVelocity());
    return velocity_;
}

void RigidBody::setVelocity(const Vec3& v) {
    if (!acceptForce(v, "velocity")) return;
    // Kept even when the body is out of the world, where velocity() falls back to it. The live
    // body gets the value times its linear factor, so a frozen axis takes no speed.
    velocity_ = v;
    if (state_ && state_->inWorld && !state_->builtKinematic)
        state_->rb->setLinearVelocity(physics::toBt(v) * state_->rb->getLinearFactor());
}

Vec3 RigidBody::angularVelocity() const {
    if (state_ && state_->inWorld) return physics::toEng(state_->rb->getAngularVelocity()) * kRadToDeg;
    return angularVelocity_ * kRadToDeg;
}

void RigidBody::setAngularVelocity(const Vec3& degreesPerSecond) {
    if (!acceptForce(degreesPerSecond, "angular velocity")) return;
    // Stored in radians, as Bullet uses: 90 degrees per second becomes about 1.571.
    angularVelocity_ = degreesPerSecond * kDegToRad;
    if (state_ && state_->inWorld && !state_->builtKinematic)
        state_->rb->setAngularVelocity(physics::toBt(angularVelocity_) * state_->rb->getAngularFactor());
}

Vec3 RigidBody::worldCenterOfMass() const {
    // Colliders added since the last step move the centre of mass: lay the body out first.
    if (state_ && state_->world->structureDirty) state_->world->syncStructure();
    if (state_ && state_->inWorld) return physics::toEng(state_->rb->getCenterOfMassPosition());
    // Outside the world the centre comes from the body's local offset, turned and moved by the
    // transform; with no state it is the object's origin.
    const Vec3 com = state_ ? state_->com : Vec3(0);
    return transform().position() + transform().rotation() * com;
}

bool RigidBody::acceptForce(const Vec3& v, const char* what) {
    return acceptInput(physics::finite(v), what);
}

bool RigidBody::acceptInput(bool ok, const char* what) {
    if (ok) {
        // The flag is shared by velocities, forces and torques, so any accepted value of these
        // ends the run.
        badInputLogged_ = false;
        return true;
    }
    // One line per run of bad values, not one per frame.
    if (!badInputLogged_) logWarning(who(*this) + " refused a " + what + " that is not a finite number");
    badInputLogged_ = true;
    return false;
}

void RigidBody::addForce(const Vec3& force) {
    if (acceptForce(force, "force")) pendingForce_ += force;
}

void RigidBody::addRelativeForce(const Vec3& force) {
    // Turned to world axes at the moment of the call; turning the object later does not redirect
    // it.
    if (acceptForce(force, "force")) pendingForce_ += transform().rotation() * force;
}

void RigidBody::addTorque(const Vec3& torque) {
    if (acceptForce(torque, "torque")) pendingTorque_ += torque;
}

void RigidBody::addRelativeTorque(const Vec3& torque) {
    if (acceptForce(torque, "torque")) pendingTorque_ += transform().rotation() * torque;
}

void RigidBody::addForceAtPosition(const Vec3& force, const Vec3& worldPoint) {
    if (!acceptInput(physics::finite(force) && physics::finite(worldPoint), "force at a point")) return;
    pendingForce_ += force;
    // The lever arm runs from the centre of mass: 10 N along +y, 2 m out along +x, adds a torque
    // of 20 N m about +z. Finding that centre may sync the structure first.
    pendingTorque_ += glm::cross(worldPoint - worldCenterOfMass(), force);
}

bool RigidBody::isLive() const {
    const SceneObject& o = object();
    return o.activeInHierarchy() && !destroyRequested() && !o.destroyRequested();
}

void RigidBody::onAttached() { state_ = PhysicsWorld::of(engine()).impl_->add(*this); }

void RigidBody::onDetached() {
    if (!state_) return;
    // Looks the world up without making one, unlike onAttached(), and skips the removal if there
    // is none.
    if (auto* w = engine().system<PhysicsWorld>()) w->impl_->remove(*this);
    state_ = nullptr;
}

}  // namespace eng
