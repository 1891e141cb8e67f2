#pragma once
// The one place where the engine's space meets GL clip space.
//
// Camera space is the engine's own convention: x right, y up, z forward (left-handed), so a
// camera's world-to-camera matrix is the plain inverse of its placement. Projections map camera
// space to GL clip space (x right, y up, depth -1 at the near plane and +1 at the far plane, which
// is itself left-handed), so no axis is flipped anywhere else. Viewport coordinates run 0..1 from
// the bottom-left corner, as GL window coordinates and texture rows do.
//
// Front faces wind clockwise when seen from the side they face (normal = cross(b - a, c - a)).

#include "engine/core/Maths.h"

namespace eng {

class ClipSpace {
public:
    // fovYDegrees: vertical field of view, 1..179; aspect: width / height; clips in metres, near > 0.
    static Mat4 perspective(float fovYDegrees, float aspect, float nearClip, float farClip);
    // halfHeight: half the visible height in metres.
    static Mat4 orthographic(float halfHeight, float aspect, float nearClip, float farClip);
    // World-to-camera matrix of a placement; scale is ignored.
    static Mat4 worldToCamera(const Vec3& position, const Quat& rotation);
    // Replaces the near plane of a projection by a camera-space plane (n, d) with n·p + d >= 0 on
    // the side that stays visible; the far plane tilts with it (oblique near-plane clipping).
    static Mat4 obliqueNearPlane(const Mat4& projection, const Vec4& cameraSpacePlane);
    // Clip coordinates to viewport coordinates (x, y in 0..1 from bottom-left, z = depth 0..1).
    static Vec3 clipToViewport(const Vec4& clip);
    // Viewport x, y (0..1) and depth 0..1 back to normalised device coordinates.
    static Vec3 viewportToNdc(const Vec3& viewport);
};

}  // namespace eng
