#pragma once
// Seeded value noise: rock bumps, cloud layers, star fields and texture grain.

#include <cstdint>

namespace meshgen {

class Noise {
public:
    explicit Noise(std::uint32_t seed) : seed_(seed) {}
    // 0..1 at a lattice point.
    float hash(int x, int y, int z) const;
    // Smooth 0..1 value noise.
    float value(float x, float y, float z) const;
    // Sum of octaves, about 0..1.
    float fbm(float x, float y, float z, int octaves) const;

private:
    std::uint32_t seed_;
};

}  // namespace meshgen
