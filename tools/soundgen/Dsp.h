#pragma once
// Small signal helpers for the sound generator: a seeded noise source, band-limited oscillators,
// envelopes, filters, and a buffer that can wrap round so loops join without a seam.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace soundgen {

constexpr int kRate = 44100;
constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 6.28318531f;

// xorshift32: the same seed gives the same sounds on every machine.
class Rng {
public:
    explicit Rng(std::uint32_t seed) : s_(seed ? seed : 1) {}
    float uniform();  // 0..1
    float bipolar() { return uniform() * 2 - 1; }

private:
    std::uint32_t s_;
};

float midiToHz(float note);

// Saw and square with their steps smoothed (PolyBLEP), so high notes do not alias harshly.
// phase in cycles (any value), dt = frequency / sample rate.
float saw(float phase, float dt);
float square(float phase, float dt);
float triangle(float phase);

// Attack, decay, sustain level, release (seconds); held for `hold` seconds before the release.
struct Adsr {
    float attack = 0.01f, decay = 0.1f, sustain = 0.7f, release = 0.1f;
    float at(float t, float hold) const;
    float length(float hold) const { return hold + release; }
};

// Two-pole filters after the audio-EQ cookbook.
class Biquad {
public:
    static Biquad lowpass(float hz, float q = 0.707f);
    static Biquad highpass(float hz, float q = 0.707f);
    static Biquad bandpass(float hz, float q);
    void setLowpass(float hz, float q = 0.707f);
    float process(float x);

private:
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Mono samples; a looping buffer adds past its end at its start.
struct Track {
    std::vector<float> s;
    bool loop = false;
    Track(float seconds, bool looping) : s(static_cast<std::size_t>(seconds * kRate)), loop(looping) {}
    void add(long i, float v);
    long size() const { return static_cast<long>(s.size()); }
};

// Runs a filter over a looping buffer once to settle, then for real, so the end meets the start.
template <class F>
void filterLoop(std::vector<float>& s, F&& filter) {
    for (float x : s) filter(x);
    for (float& x : s) x = filter(x);
}

// Scales to the given peak (0..1).
void normalise(std::vector<float>& s, float peak);

}  // namespace soundgen
