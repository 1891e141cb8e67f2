/*
 * Maps clamped progress to eased progress with one closed formula per curve and no stored state,
 * so moments may be evaluated in any order.
 */
#include "engine/fx/Ease.h"

#include <cmath>

#include "engine/core/Maths.h"

namespace eng {

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;  // about a tenth of overshoot
// InOutBack halves its curve, so a pull of about 2.595 overshoots by 0.2, halved to the same
// tenth.
constexpr float kBackInOut = kBack * 1.525f;

// Four equal parabolas meet at 1, because n is d squared: at t = 1/d the first gives 7.5625 /
// 7.5625. The later ones dip to 0.75, 0.9375 and 0.984375.
float outBounce(float t) {
    const float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
    if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
}  // namespace

float ease(Ease curve, float t) {
    t = clamp01(t);
    switch (curve) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1 - (1 - t) * (1 - t) * (1 - t);
        case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - 4 * (1 - t) * (1 - t) * (1 - t);
        case Ease::InSine: return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine: return std::sin(t * kPi / 2);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InBack: return (kBack + 1) * t * t * t - kBack * t * t;
        case Ease::OutBack: {
            const float u = t - 1;
            return 1 + (kBack + 1) * u * u * u + kBack * u * u;
        }
        case Ease::InOutBack:
            // Both halves reach 0.5 at the middle, so the switch doesn't jump.
            if (t < 0.5f) return (4 * t * t * ((kBackInOut + 1) * 2 * t - kBackInOut)) / 2;
            return ((2 * t - 2) * (2 * t - 2) * ((kBackInOut + 1) * (2 * t - 2) + kBackInOut) + 2) / 2;
        case Ease::OutBounce: return outBounce(t);
        case Ease::OutElastic:
            // At 1 the formula would leave about 1.0005, so the ends return exactly.
            if (t <= 0 || t >= 1) return t;
            return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
    }
    // Reached only by a value outside the enum, which then runs linearly.
    return t;
}

}  // namespace eng
