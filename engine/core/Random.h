#pragma once
// The engine's seeded random source. Headless runs seed it from the command line so the same
// script gives the same log every time.

#include <cstdint>
#include <random>

namespace eng {

class Random {
public:
    explicit Random(std::uint32_t seed = 12345) : gen_(seed) {}
    void seed(std::uint32_t s) { gen_.seed(s); }
    // Float in [lo, hi] (both ends possible).
    float range(float lo, float hi);
    // Integer in [lo, hi) (hi excluded); returns lo when hi <= lo.
    int range(int lo, int hi);
    // Float in [0, 1].
    float value() { return range(0.0f, 1.0f); }

    // The process-wide source the behaviours use.
    static Random& shared();

private:
    std::mt19937 gen_;
};

}  // namespace eng
