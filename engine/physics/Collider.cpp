/*
 * Ties a collider to the physics world: attaching adds it and keeps the state handed back,
 * detaching removes it. Setters raise dirty flags instead of rebuilding anything, and while state_
 * is null they only store the value.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/bullet/WorldImpl.h"

namespace eng {

void Collider::setTrigger(bool on) {
    if (trigger_ == on) return;
    trigger_ = on;
    shapeChanged();
}

void Collider::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // The shape itself is unchanged, so shapeDirty is left alone.
    if (state_) PhysicsWorld::of(engine()).impl_->structureDirty = true;
}

void Collider::setCenter(const Vec3& c) {
    center_ = c;
    shapeChanged();
}

RigidBody* Collider::attachedBody() const { return object().getInParent<RigidBody>(); }

bool Collider::isLive() const {
    const SceneObject& o = object();
    return enabled_ && o.activeInHierarchy() && !destroyRequested() && !o.destroyRequested();
}

void Collider::onAttached() { state_ = PhysicsWorld::of(engine()).impl_->add(*this); }

void Collider::onDetached() {
    if (!state_) return;
    if (auto* w = engine().system<PhysicsWorld>()) w->impl_->remove(*this);
    // Cleared even when no world was found, so that later setters do not touch it.
    state_ = nullptr;
}

void Collider::shapeChanged() {
    if (!state_) return;
    state_->shapeDirty = true;
    PhysicsWorld::of(engine()).impl_->structureDirty = true;
}

}  // namespace eng
