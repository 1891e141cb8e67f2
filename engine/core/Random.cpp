#include "engine/core/Random.h"

namespace eng {

float Random::range(float lo, float hi) {
    if (hi < lo) std::swap(lo, hi);
    // Our own mapping, not std::uniform_real_distribution, so sequences match across libraries.
    double u = static_cast<double>(gen_()) / 4294967295.0;
    return static_cast<float>(lo + (hi - lo) * u);
}

int Random::range(int lo, int hi) {
    if (hi <= lo) return lo;
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo);
    return lo + static_cast<int>(gen_() % span);
}

Random& Random::shared() {
    static Random r;
    return r;
}

}  // namespace eng
