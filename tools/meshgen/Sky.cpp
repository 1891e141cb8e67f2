#include "tools/meshgen/Sky.h"

#include <algorithm>
#include <cmath>

#include "tools/meshgen/Noise.h"
#include "tools/meshgen/Picture.h"
#include "tools/meshgen/Vec.h"

namespace meshgen {

namespace {

Rgb mix(Rgb a, Rgb b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

struct Look {
    Rgb zenith, horizon, below;  // gradient up the sky, and the haze under the horizon
    Vec3 sunDir;                  // towards the sun or moon
    Rgb sun;
    float sunSize;                // cosine of the disc's angular radius
    float glow;                   // strength of the halo round the disc, 0..1
    Rgb cloudLit, cloudShade;
    float cover;                  // 0 clear .. 1 overcast
    float stars;                  // 0 none .. 1 a full field
    unsigned seed;
};

Look lookOf(const std::string& name) {
    if (name == "sunset")
        return {{0.22f, 0.2f, 0.5f}, {1.0f, 0.55f, 0.3f}, {0.55f, 0.3f, 0.3f}, normalise({0.2f, 0.08f, 1.0f}),
                {1.0f, 0.85f, 0.5f}, 0.9994f, 0.9f, {1.0f, 0.7f, 0.55f}, {0.45f, 0.25f, 0.4f}, 0.45f, 0.0f, 21};
    if (name == "cloudy")
        return {{0.45f, 0.52f, 0.62f}, {0.78f, 0.82f, 0.86f}, {0.55f, 0.6f, 0.65f}, normalise({-0.4f, 0.6f, 0.7f}),
                {1.0f, 1.0f, 0.95f}, 0.9990f, 0.25f, {0.9f, 0.92f, 0.95f}, {0.52f, 0.56f, 0.62f}, 0.8f, 0.0f, 33};
    if (name == "night")
        return {{0.02f, 0.03f, 0.12f}, {0.1f, 0.16f, 0.32f}, {0.04f, 0.06f, 0.14f}, normalise({-0.5f, 0.45f, 0.75f}),
                {0.95f, 0.95f, 0.85f}, 0.9992f, 0.35f, {0.3f, 0.34f, 0.5f}, {0.07f, 0.08f, 0.18f}, 0.3f, 1.0f, 47};
    // A bright holiday day: deep blue overhead, pale at the horizon, fat white clouds.
    return {{0.12f, 0.42f, 0.92f}, {0.62f, 0.85f, 1.0f}, {0.35f, 0.6f, 0.8f}, normalise({0.5f, 0.7f, 0.6f}),
            {1.0f, 1.0f, 0.9f}, 0.9993f, 0.5f, {1.0f, 1.0f, 1.0f}, {0.72f, 0.8f, 0.92f}, 0.4f, 0.0f, 11};
}

Rgb skyAt(const Look& k, const Noise& noise, Vec3 d) {
    d = normalise(d);
    const float up = d.y;
    Rgb c = up >= 0 ? mix(k.horizon, k.zenith, std::pow(up, 0.55f)) : mix(k.horizon, k.below, std::min(-up * 6, 1.0f));

    // Clouds on a flat layer overhead, thinning towards the horizon so the sea line stays clean.
    if (up > 0.02f) {
        const float t = 1.0f / (up + 0.08f);
        const float u = d.x * t * 1.6f, v = d.z * t * 1.6f;
        const float n = noise.fbm(u, v, 0.5f, 5);
        const float edge = 0.62f - k.cover * 0.3f;
        float amount = std::clamp((n - edge) / 0.12f, 0.0f, 1.0f);
        amount *= std::clamp((up - 0.02f) * 6, 0.0f, 1.0f);
        // Lit from the sun's side: puffs brighter on top, shaded underneath.
        const float light = std::clamp(0.5f + (noise.fbm(u + 0.15f * k.sunDir.x, v + 0.15f * k.sunDir.z, 2.5f, 3) - n) * 4, 0.0f, 1.0f);
        c = mix(c, mix(k.cloudShade, k.cloudLit, light), amount * 0.95f);
    }

    // Stars above the haze.
    if (k.stars > 0 && up > 0.05f) {
        const float s = 220;
        const int ix = static_cast<int>(std::floor(d.x * s)), iy = static_cast<int>(std::floor(d.y * s)),
                  iz = static_cast<int>(std::floor(d.z * s));
        const float h = noise.hash(ix, iy, iz);
        if (h > 0.9965f) {
            const float b = (h - 0.9965f) / 0.0035f * k.stars * std::min(up * 3, 1.0f);
            c = mix(c, {1, 1, 0.9f}, b);
        }
    }

    // The sun (or moon) and its halo.
    const float cs = dot(d, k.sunDir);
    if (cs > k.sunSize) c = k.sun;
    else {
        const float halo = std::pow(std::max(cs, 0.0f), 64.0f) * k.glow;
        c = mix(c, k.sun, halo);
    }
    return c;
}

}  // namespace

std::vector<std::string> skyNames() { return {"day", "sunset", "cloudy", "night"}; }

bool writeSky(const std::string& folder, const std::string& name, int n) {
    const Look look = lookOf(name);
    const Noise noise(look.seed);
    // Faces +x, -x, +y, -y, +z, -z as seen from the centre with +y up (+y face: -z up, -y face:
    // +z up); a runs left to right and b bottom to top across a face, -1..1.
    auto dirOf = [](int face, float a, float b) -> Vec3 {
        switch (face) {
            case 0: return {1, b, -a};
            case 1: return {-1, b, a};
            case 2: return {a, 1, -b};
            case 3: return {a, -1, b};
            case 4: return {a, b, 1};
            default: return {-a, b, -1};
        }
    };
    const char* suffix[6] = {"px", "nx", "py", "ny", "pz", "nz"};
    std::string list;
    for (int f = 0; f < 6; ++f) {
        Picture p(n, n);
        for (int row = 0; row < n; ++row)
            for (int col = 0; col < n; ++col) {
                const float a = (static_cast<float>(col) + 0.5f) / static_cast<float>(n) * 2 - 1;
                const float b = 1 - (static_cast<float>(row) + 0.5f) / static_cast<float>(n) * 2;
                p.set(col, row, skyAt(look, noise, dirOf(f, a, b)));
            }
        const std::string file = name + "_" + suffix[f] + ".png";
        if (!savePng(p, folder + "/" + file)) return false;
        list += std::string(f ? ", " : "") + "\"" + file + "\"";
    }
    return saveText(folder + "/" + name + ".cubemap", "{\"faces\": [" + list + "]}\n");
}

}  // namespace meshgen
