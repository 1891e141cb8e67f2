/*
 * Builds the left-handed view and projection matrices with GLM, and converts between clip, device
 * and viewport coordinates.
 */
#include "engine/render/ClipSpace.h"

#include <glm/gtc/matrix_transform.hpp>

namespace eng {

Mat4 ClipSpace::perspective(float fovYDegrees, float aspect, float nearClip, float farClip) {
    return glm::perspectiveLH_NO(fovYDegrees * kDegToRad, aspect, nearClip, farClip);
}

Mat4 ClipSpace::orthographic(float halfHeight, float aspect, float nearClip, float farClip) {
    const float hw = halfHeight * aspect;
    return glm::orthoLH_NO(-hw, hw, -halfHeight, halfHeight, nearClip, farClip);
}

Mat4 ClipSpace::worldToCamera(const Vec3& position, const Quat& rotation) {
    const Quat inv = glm::inverse(glm::normalize(rotation));
    Mat4 m = glm::mat4_cast(inv);
    // The translation must be rotated as well: the camera's own position then maps to the origin.
    m[3] = Vec4(inv * -position, 1.0f);
    return m;
}

Mat4 ClipSpace::obliqueNearPlane(const Mat4& projection, const Vec4& plane) {
    auto sgn = [](float v) { return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f); };
    // The corner of the frustum opposite the plane, pushed to the far plane, must stay at depth 1.
    const Vec4 q = glm::inverse(projection) * Vec4(sgn(plane.x), sgn(plane.y), 1.0f, 1.0f);
    const float dq = glm::dot(plane, q);
    if (dq == 0) return projection;
    // Scaled so that dot(c, q) = 2. As q has clip w = 1, its new depth is 2 - 1 = 1, still on the
    // far plane.
    const Vec4 c = plane * (2.0f / dq);
    Mat4 m = projection;
    // Rewrites only the z row. GL's near test z + w >= 0 then becomes dot(c, p) >= 0, the given
    // plane.
    for (int col = 0; col < 4; ++col) m[col][2] = c[col] - m[col][3];
    return m;
}

Vec3 ClipSpace::clipToViewport(const Vec4& clip) {
    const float w = clip.w != 0 ? clip.w : 1e-20f;
    const Vec3 ndc = Vec3(clip) / w;
    return ndc * 0.5f + 0.5f;
}

Vec3 ClipSpace::viewportToNdc(const Vec3& viewport) { return viewport * 2.0f - 1.0f; }

}  // namespace eng
