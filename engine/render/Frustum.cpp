/*
 * Takes the six planes from a matrix once, then tests boxes and points against them, stopping at
 * the first plane that has the shape wholly outside.
 */
#include "engine/render/Frustum.h"

namespace eng {

Frustum::Frustum(const Mat4& m) {
    // Rows of a column-major matrix; each clip-space inequality -w <= x <= w gives two planes.
    auto row = [&m](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    const Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    planes_ = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (Vec4& p : planes_) {
        const float len = glm::length(Vec3(p));
        if (len > 0) p /= len;
    }
}

bool Frustum::intersects(const Bounds& box) const {
    for (const Vec4& p : planes_) {
        const Vec3 n(p);
        // How far the box extends along n from its centre: extents (1, 2, 3) and n (0, 1, 0) give
        // 2.
        const float reach = glm::dot(box.extents, glm::abs(n));
        if (glm::dot(n, box.center) + p.w + reach < 0) return false;
    }
    return true;
}

bool Frustum::contains(const Vec3& point) const {
    for (const Vec4& p : planes_)
        if (glm::dot(Vec3(p), point) + p.w < 0) return false;
    return true;
}

}  // namespace eng
