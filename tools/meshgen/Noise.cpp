/*
 * Layers smoothed lattice noise: fbm sums octaves of value, which blends eight hash results, so
 * one seed and point give the same result on each call.
 */
#include "tools/meshgen/Noise.h"

#include <cmath>

namespace meshgen {

float Noise::hash(int x, int y, int z) const {
    std::uint32_t h = seed_ ^ (static_cast<std::uint32_t>(x) * 374761393u) ^ (static_cast<std::uint32_t>(y) * 668265263u) ^
                      (static_cast<std::uint32_t>(z) * 2147483647u);
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xffffffu) / static_cast<float>(0xffffff);
}

float Noise::value(float x, float y, float z) const {
    // floor, not a bare cast, keeps negative coordinates continuous: x = -0.25 gives cell -1 and
    // fraction 0.75, where a cast would give cell 0.
    const float fx = std::floor(x), fy = std::floor(y), fz = std::floor(z);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy), iz = static_cast<int>(fz);
    auto s = [](float t) { return t * t * (3 - 2 * t); };
    const float tx = s(x - fx), ty = s(y - fy), tz = s(z - fz);
    auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
    float c[2][2][2];
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            for (int k = 0; k < 2; ++k) c[i][j][k] = hash(ix + i, iy + j, iz + k);
    const float x00 = lerp(c[0][0][0], c[1][0][0], tx), x10 = lerp(c[0][1][0], c[1][1][0], tx);
    const float x01 = lerp(c[0][0][1], c[1][0][1], tx), x11 = lerp(c[0][1][1], c[1][1][1], tx);
    return lerp(lerp(x00, x10, ty), lerp(x01, x11, ty), tz);
}

float Noise::fbm(float x, float y, float z, int octaves) const {
    float sum = 0, amp = 0.5f, total = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += value(x, y, z) * amp;
        total += amp;
        // A factor of exactly 2 would line up the lattice points of successive octaves.
        x *= 2.03f;
        y *= 2.03f;
        z *= 2.03f;
        amp *= 0.5f;
    }
    // Dividing by the summed weights (0.96875 for five octaves) keeps the 0..1 range; octaves must
    // be at least 1, or this is 0/0.
    return sum / total;
}

}  // namespace meshgen
