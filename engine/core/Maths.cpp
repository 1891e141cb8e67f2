/*
 * Provides the interpolation, angle and rotation helpers used with the vector and quaternion
 * types. Angles go in and out in degrees, and the interpolations clamp t to 0..1, so they do not
 * run past their ends. fromEuler and toEuler are a pair that must agree on the order of turns.
 * Several functions handle zero-length or parallel vectors separately, because dividing by such a
 * length would give NaN.
 */
#include "engine/core/Maths.h"

#include <algorithm>
#include <cmath>

namespace eng {

float clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
float clamp01(float v) { return clamp(v, 0.0f, 1.0f); }

float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
Vec3 lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * clamp01(t); }
Colour lerp(const Colour& a, const Colour& b, float t) {
    t = clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// Gives the shortest signed turn from a to b, within -180..180. From 350 to 10, fmod gives -340,
// and adding 360 makes it 20.
float deltaAngle(float a, float b) {
    float d = std::fmod(b - a, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}

// The result is not wrapped: from 350 to 10 at t = 1 it is 370.
float lerpAngle(float a, float b, float t) { return a + deltaAngle(a, b) * clamp01(t); }

float moveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
    Vec3 d = target - current;
    float len2 = glm::dot(d, d);
    // Equal points return here, before the division by the length. The sign test matters because a
    // negative maxDelta, which moves away from the target, has a positive square.
    if (len2 == 0.0f || (maxDelta >= 0.0f && len2 <= maxDelta * maxDelta)) return target;
    return current + d / std::sqrt(len2) * maxDelta;
}

bool approxEqual(const Vec3& a, const Vec3& b) {
    Vec3 d = a - b;
    // Compares the squared distance, so points closer than about 0.00001 count as equal.
    return glm::dot(d, d) < 1e-10f;
}

Vec3 clampMagnitude(const Vec3& v, float maxLength) {
    float len2 = glm::dot(v, v);
    if (len2 > maxLength * maxLength && len2 > 0.0f) return v / std::sqrt(len2) * maxLength;
    return v;
}

float smoothStep(float from, float to, float t) {
    t = clamp01(t);
    // The curve is flat at both ends: t = 0.25 becomes 0.15625, and 0.5 stays 0.5.
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

float roundHalfEven(float v) { return std::nearbyint(v); }  // default rounding mode is to-even

float wrapDegrees(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0.0f) r += 360.0f;
    // Adding 360 to a tiny negative remainder can round to exactly 360, which must become 0 to
    // keep the result below 360.
    if (r >= 360.0f) r -= 360.0f;
    return r;
}

Vec3 slerp(const Vec3& a, const Vec3& b, float t) {
    t = clamp01(t);
    float la = glm::length(a), lb = glm::length(b);
    // A vector this short has no usable direction, so blend in a straight line.
    if (la < 1e-12f || lb < 1e-12f) return lerp(a, b, t);
    Vec3 na = a / la, nb = b / lb;
    float d = clamp(glm::dot(na, nb), -1.0f, 1.0f);
    float theta = std::acos(d) * t;
    // The part of nb at right angles to na. Once normalised, it spans the plane of the turn with
    // na; the length is blended separately at the end.
    Vec3 rel = nb - na * d;
    float rl = glm::length(rel);
    Vec3 dir;
    if (rl < 1e-6f) {
        // Parallel or opposite: turn about the vertical when it is perpendicular, so that
        // directions on the ground stay on the ground; otherwise about the x axis.
        Vec3 perp = std::fabs(na.y) < 0.9f ? glm::cross(axis::up, na) : glm::cross(na, axis::right);
        rel = glm::normalize(perp);
        // Same direction: only the length changes. Opposite vectors go on, and at t = 0.5 point
        // along rel.
        if (d > 0) return na * (la + (lb - la) * t);
    } else {
        rel /= rl;
    }
    dir = na * std::cos(theta) + rel * std::sin(theta);
    return dir * (la + (lb - la) * t);
}

Quat slerp(const Quat& a, const Quat& b, float t) { return glm::slerp(a, b, clamp01(t)); }

Quat angleAxis(float degrees, const Vec3& ax) {
    return glm::angleAxis(degrees * kDegToRad, glm::normalize(ax));
}

Quat fromEuler(const Vec3& d) {
    // The rightmost factor acts first: roll about z, then pitch about x, then yaw about y. toEuler
    // relies on this order.
    return angleAxis(d.y, axis::up) * angleAxis(d.x, axis::right) * angleAxis(d.z, axis::forward);
}

Vec3 toEuler(const Quat& qIn) {
    Quat q = glm::normalize(qIn);
    Vec3 fwd = q * axis::forward;
    Vec3 rgt = q * axis::right;
    Vec3 upv = q * axis::up;
    float sx = clamp(-fwd.y, -1.0f, 1.0f);
    float x, y, z;
    // Near vertical, fwd.x and fwd.z are almost zero, so the yaw in the other branch would be
    // mostly rounding noise.
    if (std::fabs(sx) > 0.99999f) {
        // Looking straight up or down: the roll folds into the yaw.
        x = sx > 0 ? 90.0f : -90.0f;
        z = 0.0f;
        y = std::atan2(-rgt.z, rgt.x) * kRadToDeg;
    } else {
        x = std::asin(sx) * kRadToDeg;
        y = std::atan2(fwd.x, fwd.z) * kRadToDeg;
        z = std::atan2(rgt.y, upv.y) * kRadToDeg;
    }
    return {wrapDegrees(x), wrapDegrees(y), wrapDegrees(z)};
}

Quat lookRotation(const Vec3& forward, const Vec3& up) {
    float len = glm::length(forward);
    if (len < 1e-9f) return Quat(1, 0, 0, 0);
    Vec3 f = forward / len;
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // Forward is parallel to up: pick any right that is perpendicular.
        r = glm::cross(std::fabs(f.z) < 0.9f ? axis::forward : axis::right, f);
    }
    r = glm::normalize(r);
    // Computed again so that the three axes are perpendicular even when the given up is only
    // roughly so.
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: where x, y and z go
    return glm::normalize(glm::quat_cast(m));
}

float angleBetween(const Quat& a, const Quat& b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped; otherwise equal
    // rotations could read as 360 degrees apart.
    float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
    return 2.0f * std::acos(std::min(d, 1.0f)) * kRadToDeg;
}

}  // namespace eng
