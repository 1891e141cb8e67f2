#include "tools/meshgen/Textures.h"

#include <algorithm>
#include <cmath>

#include "tools/meshgen/Noise.h"
#include "tools/meshgen/Picture.h"

namespace meshgen {

bool writeSeaTile(const std::string& folder, int n) {
    const Noise noise(1234);
    Picture p(n, n);
    const Rgb deep{0.05f, 0.42f, 0.72f}, light{0.2f, 0.68f, 0.9f}, foam{0.85f, 0.96f, 1.0f};
    // Sampled on a torus in noise space, so the tile repeats without a seam.
    const float R = 1.6f;
    for (int row = 0; row < n; ++row)
        for (int col = 0; col < n; ++col) {
            const float u = 2 * kPi * static_cast<float>(col) / static_cast<float>(n);
            const float v = 2 * kPi * static_cast<float>(row) / static_cast<float>(n);
            const float x = R * std::cos(u), y = R * std::sin(u), z = R * std::cos(v), w = R * std::sin(v);
            const float base = noise.fbm(x + 10, y + 10, z + w * 0.7f + 10, 4);
            const float ripple = noise.fbm(x * 3 + w, y * 3 + 5, z * 3, 3);
            Rgb c{deep.r + (light.r - deep.r) * base, deep.g + (light.g - deep.g) * base, deep.b + (light.b - deep.b) * base};
            // Thin bright crests where the ripple noise crosses a band: the cartoon glint lines.
            const float band = 1 - std::min(std::fabs(ripple - 0.55f) / 0.025f, 1.0f);
            const float t = band * 0.7f;
            c = {c.r + (foam.r - c.r) * t, c.g + (foam.g - c.g) * t, c.b + (foam.b - c.b) * t};
            p.set(col, row, c);
        }
    return savePng(p, folder + "/sea_tile.png");
}

}  // namespace meshgen
