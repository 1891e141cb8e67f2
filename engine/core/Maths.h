#pragma once
// Maths helpers over GLM with the engine's conventions: y up, z forward, x right, left-handed; a
// positive turn about y swings +z towards +x. Angles are degrees at every public interface. Euler
// angles (x, y, z) apply z first, then x, then y, about the world axes; reading them back gives each
// in 0..360. Positive x tilts the forward direction down.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// RGBA colour, each channel 0..1 (HDR values above 1 are allowed).
struct Colour {
    float r = 0, g = 0, b = 0, a = 0;
    constexpr Colour() = default;
    constexpr Colour(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    Vec4 vec() const { return {r, g, b, a}; }
    bool operator==(const Colour&) const = default;
};

namespace axis {
inline constexpr Vec3 right{1, 0, 0};
inline constexpr Vec3 up{0, 1, 0};
inline constexpr Vec3 forward{0, 0, 1};
}  // namespace axis

inline constexpr float kDegToRad = 0.017453292519943295f;
inline constexpr float kRadToDeg = 57.29577951308232f;

float clamp(float v, float lo, float hi);
float clamp01(float v);
// lerp(a, b, t) = a + (b − a) × t with t clamped to 0..1.
float lerp(float a, float b, float t);
Vec3 lerp(const Vec3& a, const Vec3& b, float t);
Colour lerp(const Colour& a, const Colour& b, float t);
// The same in degrees along the shorter way round.
float lerpAngle(float a, float b, float t);
// Shortest signed difference from a to b in degrees, in -180..180.
float deltaAngle(float a, float b);
// A step from current toward target by at most maxDelta, never overshooting.
float moveTowards(float current, float target, float maxDelta);
Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDelta);
// Vector equality: squared distance below 1e-10.
bool approxEqual(const Vec3& a, const Vec3& b);
// Shortens v to at most maxLength.
Vec3 clampMagnitude(const Vec3& v, float maxLength);
// Hermite smooth step of t between from and to, t clamped to 0..1.
float smoothStep(float from, float to, float t);
// Rounds to the nearest integer, halves to even.
float roundHalfEven(float v);
// Wraps degrees into 0..360.
float wrapDegrees(float deg);
// Spherical interpolation, t clamped to 0..1.
Vec3 slerp(const Vec3& a, const Vec3& b, float t);
Quat slerp(const Quat& a, const Quat& b, float t);

// Rotation from Euler degrees (z, then x, then y about the world axes) and back (each 0..360).
Quat fromEuler(const Vec3& degrees);
Vec3 toEuler(const Quat& q);
Quat angleAxis(float degrees, const Vec3& axis);
// Rotation whose forward is `forward` and whose up is as close to `up` as possible.
Quat lookRotation(const Vec3& forward, const Vec3& up = axis::up);
// Angle in degrees between two rotations.
float angleBetween(const Quat& a, const Quat& b);

}  // namespace eng
