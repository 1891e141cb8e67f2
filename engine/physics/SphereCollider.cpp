/*
 * Stores the radius unchecked and judges it only when the shape is described.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace eng {

void SphereCollider::setRadius(float r) {
    radius_ = r;
    shapeChanged();
}

void SphereCollider::describe(ShapeDesc& out, const Vec3& scale) const {
    const Vec3 s = glm::abs(scale);
    const float r = radius_ * std::max({s.x, s.y, s.z});
    // Zero, negative, NaN or overflowing radii give None. Radius 0.5 at scale (1, -3, 2) gives
    // 1.5.
    out.kind = radius_ > 0 && r > 0 && std::isfinite(r) ? ShapeDesc::Kind::Sphere : ShapeDesc::Kind::None;
    out.radius = r;
}

}  // namespace eng
