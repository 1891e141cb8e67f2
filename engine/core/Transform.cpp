/*
 * Stores position, rotation and scale relative to the parent and computes world values on demand
 * by walking up the parents, so moving a parent needs no update of its children. World setters
 * convert their argument into the parent's space and end in the local setters, which stamp the
 * transform from one clock shared by all transforms.
 */
#include "engine/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/SceneObject.h"

namespace eng {

namespace {
std::uint64_t& globalTransformClock() {
    static std::uint64_t clock = 0;
    return clock;
}
}  // namespace

void Transform::touch() { version_ = ++globalTransformClock(); }

std::uint64_t Transform::clock() { return globalTransformClock(); }

// The newest stamp on the chain up to the root. With the parent at 7 and this at 5 it gives 7;
// moving this next gives at least 8, so a change anywhere on the chain raises it.
std::uint64_t Transform::version() const {
    std::uint64_t v = version_;
    for (SceneObject* p = owner_->parent(); p; p = p->parent()) v = std::max(v, p->transform().version_);
    return v;
}

void Transform::setLocalPosition(const Vec3& p) { localPosition_ = p; touch(); }
void Transform::setLocalRotation(const Quat& q) { localRotation_ = glm::normalize(q); touch(); }
void Transform::setLocalScale(const Vec3& s) { localScale_ = s; touch(); }

// A point is scaled first, then rotated, then moved.
Mat4 Transform::localMatrix() const {
    Mat4 m = glm::translate(Mat4(1.0f), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

Mat4 Transform::localToWorld() const {
    Mat4 m = localMatrix();
    for (SceneObject* p = owner_->parent(); p; p = p->parent()) m = p->transform().localMatrix() * m;
    return m;
}

Mat4 Transform::worldToLocal() const { return glm::inverse(localToWorld()); }

// Uses the parent's matrix alone, as an object's own rotation and scale do not move its origin.
Vec3 Transform::position() const {
    SceneObject* p = owner_->parent();
    if (!p) return localPosition_;
    return Vec3(p->transform().localToWorld() * Vec4(localPosition_, 1.0f));
}

Quat Transform::rotation() const {
    Quat q = localRotation_;
    for (SceneObject* p = owner_->parent(); p; p = p->parent()) q = p->transform().localRotation_ * q;
    return q;
}

// Multiplies scales per axis and ignores rotations, so it is inexact when a rotated object sits
// under a non-uniformly scaled one.
Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (SceneObject* p = owner_->parent(); p; p = p->parent()) s *= p->transform().localScale_;
    return s;
}

// Needs non-zero scale on every ancestor, otherwise the parent's matrix has no inverse.
void Transform::setPosition(const Vec3& world) {
    SceneObject* p = owner_->parent();
    setLocalPosition(p ? Vec3(p->transform().worldToLocal() * Vec4(world, 1.0f)) : world);
}

// Removes the parent's rotation: world yaw 120 under a parent at yaw 90 is stored as 30.
void Transform::setRotation(const Quat& world) {
    SceneObject* p = owner_->parent();
    setLocalRotation(p ? glm::inverse(p->transform().rotation()) * world : world);
}

Vec3 Transform::transformPoint(const Vec3& local) const { return Vec3(localToWorld() * Vec4(local, 1.0f)); }
Vec3 Transform::inverseTransformPoint(const Vec3& world) const { return Vec3(worldToLocal() * Vec4(world, 1.0f)); }

// In Self space the delta is turned but not scaled, so its length stays in world units.
void Transform::translate(const Vec3& delta, Space space) {
    setPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::rotate(const Vec3& eulerDegrees, Space space) {
    Quat r = fromEuler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self)
        setLocalRotation(localRotation_ * r);
    else
        setRotation(r * rotation());
}

void Transform::rotate(const Vec3& axisDir, float degrees, Space space) {
    Quat r = angleAxis(degrees, axisDir);
    if (space == Space::Self)
        setLocalRotation(localRotation_ * r);
    else
        setRotation(r * rotation());
}

// Swings the position about the point, then turns the object equally: (1, 0, 0) taken 180 degrees
// about Y at the origin lands at (-1, 0, 0).
void Transform::rotateAround(const Vec3& worldPoint, const Vec3& worldAxis, float degrees) {
    Quat r = angleAxis(degrees, worldAxis);
    setPosition(worldPoint + r * (position() - worldPoint));
    setRotation(r * rotation());
}

void Transform::lookAt(const Vec3& target, const Vec3& worldUp) {
    Vec3 d = target - position();
    // A target closer than about 1e-6 gives no usable direction, so the rotation is kept.
    if (glm::dot(d, d) < 1e-12f) return;
    setRotation(lookRotation(d, worldUp));
}

}  // namespace eng
