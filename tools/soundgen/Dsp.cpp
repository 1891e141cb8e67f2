/*
 * Makes and shapes sound one sample at a time. The oscillators keep no state, so the caller
 * advances the phase; a Biquad carries its last two inputs and outputs, so samples must reach it
 * in order. Track::add mixes by summing, and normalise can then scale the sum to a chosen peak.
 */
#include "Dsp.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

// Keeps the top 24 bits, which a float holds exactly, so the result stays below 1. A zero state
// would stay zero, hence the constructor's swap of seed 0.
float Rng::uniform() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return static_cast<float>(s_ >> 8) / 16777216.0f;
}

float midiToHz(float note) { return 440.0f * std::pow(2.0f, (note - 69) / 12.0f); }

namespace {
// Non-zero only within dt of the wrap: -1 just after it and near 1 just before, which brings both
// ends of the saw's jump to 0.
float polyBlep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}
float wrap01(float p) { return p - std::floor(p); }
}  // namespace

float saw(float phase, float dt) {
    const float t = wrap01(phase);
    return 2 * t - 1 - polyBlep(t, dt);
}

float square(float phase, float dt) { return 0.5f * (saw(phase, dt) - saw(phase + 0.5f, dt)); }

float triangle(float phase) {
    const float t = wrap01(phase);
    return 4 * std::abs(t - 0.5f) - 1;
}

float Adsr::at(float t, float hold) const {
    if (t < 0) return 0;
    float level;
    if (t < attack) level = t / attack;
    else if (t < attack + decay) level = 1 - (1 - sustain) * (t - attack) / decay;
    else level = sustain;
    if (t > hold) {
        // The longer hold keeps this call out of the release branch, so it recurses once; the fade
        // then starts from the level reached, even mid-attack.
        const float held = at(hold, hold + 1);
        const float r = (t - hold) / release;
        return r >= 1 ? 0 : held * (1 - r);
    }
    return level;
}

Biquad Biquad::lowpass(float hz, float q) {
    Biquad b;
    b.setLowpass(hz, q);
    return b;
}

// Replaces the coefficients but keeps the history, so the cutoff can move on every sample.
void Biquad::setLowpass(float hz, float q) {
    const float w = kTwoPi * std::clamp(hz, 10.0f, kRate * 0.45f) / kRate;
    const float alpha = std::sin(w) / (2 * q), c = std::cos(w), a0 = 1 + alpha;
    b0_ = (1 - c) / 2 / a0;
    b1_ = (1 - c) / a0;
    b2_ = b0_;
    a1_ = -2 * c / a0;
    a2_ = (1 - alpha) / a0;
}

Biquad Biquad::highpass(float hz, float q) {
    Biquad b;
    const float w = kTwoPi * std::clamp(hz, 10.0f, kRate * 0.45f) / kRate;
    const float alpha = std::sin(w) / (2 * q), c = std::cos(w), a0 = 1 + alpha;
    b.b0_ = (1 + c) / 2 / a0;
    b.b1_ = -(1 + c) / a0;
    b.b2_ = b.b0_;
    b.a1_ = -2 * c / a0;
    b.a2_ = (1 - alpha) / a0;
    return b;
}

Biquad Biquad::bandpass(float hz, float q) {
    Biquad b;
    const float w = kTwoPi * std::clamp(hz, 10.0f, kRate * 0.45f) / kRate;
    const float alpha = std::sin(w) / (2 * q), c = std::cos(w), a0 = 1 + alpha;
    b.b0_ = alpha / a0;
    b.b1_ = 0;
    b.b2_ = -alpha / a0;
    b.a1_ = -2 * c / a0;
    b.a2_ = (1 - alpha) / a0;
    return b;
}

float Biquad::process(float x) {
    const float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
}

void Track::add(long i, float v) {
    const long n = size();
    // A C++ remainder can be negative: with n = 10, -1 stays -1 until n is added, giving 9.
    if (loop) i = ((i % n) + n) % n;
    if (i >= 0 && i < n) s[static_cast<size_t>(i)] += v;
}

void normalise(std::vector<float>& s, float peak) {
    float m = 0;
    for (float x : s) m = std::max(m, std::abs(x));
    if (m <= 0) return;
    const float k = peak / m;
    for (float& x : s) x *= k;
}

}  // namespace soundgen
