#pragma once
// An axis-aligned box in world or model space, used for culling and light selection.

#include <algorithm>
#include <cmath>

#include "engine/core/Maths.h"

namespace eng {

struct Bounds {
    Vec3 center{0, 0, 0};
    Vec3 extents{0, 0, 0};  // half the size on each axis, >= 0

    static Bounds fromMinMax(const Vec3& lo, const Vec3& hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return extents * 2.0f; }

    void encapsulate(const Vec3& p) {
        const Vec3 lo = glm::min(min(), p), hi = glm::max(max(), p);
        *this = fromMinMax(lo, hi);
    }
    bool contains(const Vec3& p) const {
        const Vec3 d = glm::abs(p - center);
        return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
    }
    // Distance from p to the nearest point of the box (0 inside).
    float distanceTo(const Vec3& p) const {
        const Vec3 d = glm::max(glm::abs(p - center) - extents, Vec3(0));
        return glm::length(d);
    }
    // The box around this one after the affine transform m (exact for the box's corners).
    Bounds transformed(const Mat4& m) const {
        const Vec3 c = Vec3(m * Vec4(center, 1.0f));
        const glm::mat3 a(m);
        Vec3 e{0, 0, 0};
        for (int col = 0; col < 3; ++col) e += glm::abs(a[col]) * extents[col];
        return {c, e};
    }
};

}  // namespace eng
