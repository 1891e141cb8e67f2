/*
 * Describes a box to the backend by its scaled half extents.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

namespace eng {

void BoxCollider::setSize(const Vec3& s) {
    size_ = s;
    shapeChanged();
}

void BoxCollider::describe(ShapeDesc& out, const Vec3& scale) const {
    const Vec3 h = glm::abs(size_ * scale) * 0.5f;
    // size_ is tested as well because abs() hides its sign: -2 would give a half extent of 1.
    const bool ok = size_.x > 0 && size_.y > 0 && size_.z > 0 && h.x > 0 && h.y > 0 && h.z > 0 &&
                    std::isfinite(h.x) && std::isfinite(h.y) && std::isfinite(h.z);
    out.kind = ok ? ShapeDesc::Kind::Box : ShapeDesc::Kind::None;
    out.halfExtents = h;
}

}  // namespace eng
