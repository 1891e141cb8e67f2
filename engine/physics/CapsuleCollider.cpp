/*
 * Describes a capsule to the backend, with radius, height and axis taken from the fields and the
 * object's scale.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace eng {

void CapsuleCollider::setRadius(float r) {
    radius_ = r;
    shapeChanged();
}

void CapsuleCollider::setHeight(float h) {
    height_ = h;
    shapeChanged();
}

void CapsuleCollider::setDirection(int axis) {
    if (axis < 0 || axis > 2) {
        logWarning("object '" + object().path() + "': capsule direction " + std::to_string(axis) +
                   " is not 0 (x), 1 (y) or 2 (z); kept " + std::to_string(direction_));
        return;
    }
    direction_ = axis;
    shapeChanged();
}

void CapsuleCollider::describe(ShapeDesc& out, const Vec3& scale) const {
    const Vec3 s = glm::abs(scale);
    const int a = direction_;
    // The cross section must stay round, so the larger scale across the axis wins; for axis 1 the
    // indices are 2 and 0.
    const float across = std::max(s[(a + 1) % 3], s[(a + 2) % 3]);
    const float r = radius_ * across;
    const float h = height_ * s[a];
    const bool ok = radius_ > 0 && height_ > 0 && r > 0 && h > 0 && std::isfinite(r) && std::isfinite(h);
    out.kind = ok ? ShapeDesc::Kind::Capsule : ShapeDesc::Kind::None;
    out.radius = r;
    // Both caps must fit: radius 0.5 with height 0.6 gives 1.0, a sphere.
    out.height = std::max(h, 2 * r);
    out.axis = a;
}

}  // namespace eng
