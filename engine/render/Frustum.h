#pragma once
// The six planes of a view-projection matrix (GL clip space, depth −1..1), for culling boxes. An
// oblique projection's near plane is its clip plane, so what lies behind that plane is culled too.

#include <array>

#include "engine/core/Maths.h"
#include "engine/render/Bounds.h"

namespace eng {

class Frustum {
public:
    explicit Frustum(const Mat4& viewProjection);
    // False only when the box lies wholly outside one plane (conservative near the corners).
    bool intersects(const Bounds& box) const;
    bool contains(const Vec3& point) const;
    // Planes (n, d) with n·p + d >= 0 inside: left, right, bottom, top, near, far.
    const std::array<Vec4, 6>& planes() const { return planes_; }

private:
    std::array<Vec4, 6> planes_;
};

}  // namespace eng
