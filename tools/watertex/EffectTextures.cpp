/*
 * Computes the effect pictures pixel by pixel from sines, distances and seeded random numbers,
 * then writes them as PNG files. Each picture function returns an Image held in memory, and
 * writeEffectTextures saves them one after another. The caustic frames share one list of seeds and
 * differ only in their place in the loop, so the list is drawn once before the first frame.
 * Pictures whose channels hold numbers instead of colours go through saveData, which adds a JSON
 * file beside the PNG.
 */
#include "tools/watertex/EffectTextures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "tools/common/FileWrite.h"
#include "tools/common/PngWrite.h"

namespace watertex {

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Image {
    int w, h;
    std::vector<std::uint8_t> rgba;
    Image(int w_, int h_) : w(w_), h(h_), rgba(static_cast<size_t>(w_) * static_cast<size_t>(h_) * 4, 0) {}
    void set(int x, int y, double r, double g, double b, double a) {
        auto* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
        const double v[4] = {r, g, b, a};
        for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(std::lround(std::clamp(v[i], 0.0, 1.0) * 255.0));
    }
};

bool save(const Image& img, const std::filesystem::path& path) { return tools::writePng(path.string(), img.w, img.h, img.rgba); }

bool saveData(const Image& img, const std::filesystem::path& path) {
    return save(img, path) && tools::writeFileReplacing(path.string() + ".json", "{\"srgb\": false}\n");
}

// ---- Caustics -----------------------------------------------------------------------------------
// Light focused by a wavy surface gathers along the borders between cells: the distance to the
// second nearest of a few moving points minus the nearest is small there. The points circle with
// whole turns over the loop, so the last frame leads back into the first, and the pattern repeats
// every `period` pixels, so the cookie tiles across the light's cone.

struct Seed {
    // Centre and radius are in pixels, phase in radians. turns must be whole for the loop to
    // close; its sign sets the direction.
    double x, y, radius, phase, turns;
};

Image causticFrame(int size, int period, const std::vector<Seed>& seeds, double loop) {
    Image img(size, size);
    const double p = period;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double px = std::fmod(x + 0.5, p), py = std::fmod(y + 0.5, p);
            double f1 = 1e9, f2 = 1e9;
            for (const Seed& s : seeds) {
                const double a = s.phase + 2 * kPi * s.turns * loop;
                const double sx = s.x + std::cos(a) * s.radius, sy = s.y + std::sin(a) * s.radius;
                double dx = std::abs(px - sx), dy = std::abs(py - sy);
                // Distance the short way round the tile: with p = 32, a point at 0.5 and a seed at
                // 30.5 are 30 apart directly but 2 across the border. The fmod covers seeds that
                // circle out of the tile.
                dx = std::min(std::fmod(dx, p), p - std::fmod(dx, p));
                dy = std::min(std::fmod(dy, p), p - std::fmod(dy, p));
                const double d = std::sqrt(dx * dx + dy * dy);
                if (d < f1) {
                    f2 = f1;
                    f1 = d;
                } else if (d < f2) {
                    f2 = d;
                }
            }
            // With p = 32 the line fades out over a gap of 5.76 pixels. The fifth power thins it:
            // half way out, line is only 0.5^5 = 0.03.
            const double edge = (f2 - f1) / (p * 0.18);
            const double line = std::pow(std::clamp(1.0 - edge, 0.0, 1.0), 5.0);
            // Dim between the lines: a light is twice the sun at full strength.
            const double v = 0.02 + 0.3 * line;
            img.set(x, y, v * 0.92, v, v, 1);
        }
    return img;
}

// ---- Drops --------------------------------------------------------------------------------------

Image dropletPicture(int n) {
    Image img(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // A drop heavier at the bottom (image rows run top down).
            const double u = (x + 0.5) / n * 2 - 1;
            const double v = (y + 0.5) / n * 2 - 1;
            // Distances count for less below the centre and for more above it, so the lower half
            // is fuller. At v = 0 the factor has no effect, so the halves join without a step.
            const double stretch = v > 0 ? 0.85 : 1.15;
            const double r = std::sqrt(u * u + (v * stretch) * (v * stretch));
            const double inside = std::clamp((0.92 - r) / 0.12, 0.0, 1.0);
            // Height of a half sphere, 1 in the middle and 0 from r = 0.92 outwards. The bend is
            // thus neutral (0.5) at the centre and grows towards the rim.
            const double dome = std::sqrt(std::max(0.0, 1 - std::min(r / 0.92, 1.0) * std::min(r / 0.92, 1.0)));
            const double bx = 0.5 + 0.5 * u * (1 - dome);
            const double by = 0.5 - 0.5 * v * (1 - dome);
            const double rim = std::exp(-std::pow((r - 0.78) / 0.07, 2)) * (v > 0 ? 1.0 : 0.45);
            img.set(x, y, bx, by, rim, inside);
        }
    return img;
}

Image sheetPicture(int n, unsigned seed) {
    Image img(n, n);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> phase(0, 2 * kPi);
    std::array<double, 6> ph{};
    for (double& v : ph) v = phase(rng);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const double u = (x + 0.5) / n, v = (y + 0.5) / n;
            // Runnels down the sheet, wavering a little from side to side.
            const double waver = std::sin(v * 9 + ph[0]) * 0.02 + std::sin(v * 23 + ph[1]) * 0.008;
            // The weights add up to 1, so runnels stays within -1..1 and bx within 0.28..0.72.
            const double runnels = std::sin((u + waver) * 2 * kPi * 7 + ph[2]) * 0.6 + std::sin((u + waver) * 2 * kPi * 17 + ph[3]) * 0.4;
            const double bx = 0.5 + 0.22 * runnels;
            const double by = 0.5 + 0.08 * std::sin(v * 2 * kPi * 3 + ph[4]);
            const double streak = std::pow(std::max(0.0, runnels), 3) * 0.7;
            const double cu = u * 2 - 1, cv = v * 2 - 1;
            // Taking the larger offset makes the fade follow the square picture. It covers the
            // outer quarter of each half, 16 of 64 pixels at n = 128, so the sheet shows no hard
            // border.
            const double edge = std::clamp((1.0 - std::max(std::abs(cu), std::abs(cv))) / 0.25, 0.0, 1.0);
            img.set(x, y, bx, by, streak, 0.85 * edge);
        }
    return img;
}

Image debrisPicture(int n) {
    Image img(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const double u = (x + 0.5) / n * 2 - 1, v = (y + 0.5) / n * 2 - 1;
            // A ragged speck: its edge wobbles with the angle.
            const double a = std::atan2(v, u);
            // Whole multiples of the angle close the outline where atan2 jumps from pi to -pi. The
            // edge stays within 0.5..0.9, so the speck ends inside the picture.
            const double edge = 0.7 + 0.12 * std::sin(a * 3 + 0.7) + 0.08 * std::sin(a * 5 + 2.1);
            const double r = std::sqrt(u * u + v * v) / edge;
            const double alpha = std::pow(std::clamp(1 - r, 0.0, 1.0), 0.8);
            img.set(x, y, 0.78, 0.8, 0.72, alpha);
        }
    return img;
}

// Rippled sand for shallow floors: long ridges that wander, over grain, tileable.
Image sandPicture(int n, unsigned seed) {
    Image img(n, n);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> grain(-1, 1);
    std::vector<double> noise(static_cast<size_t>(n) * static_cast<size_t>(n));
    for (double& v : noise) v = grain(rng);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const double u = static_cast<double>(x) / n, v = static_cast<double>(y) / n;
            // u and v enter with whole cycles only, so the ridges meet at the tile's borders; a
            // fractional factor would leave a seam. The grain is independent per pixel and needs
            // no matching.
            const double ridge = std::sin(2 * kPi * (v * 6 + 0.35 * std::sin(2 * kPi * u * 2) + 0.1 * std::sin(2 * kPi * (u * 5 + v))));
            const double g = noise[static_cast<size_t>(y) * static_cast<size_t>(n) + static_cast<size_t>(x)] * 0.05;
            const double k = 0.82 + 0.1 * ridge + g;
            img.set(x, y, 0.86 * k, 0.78 * k, 0.6 * k, 1);
        }
    return img;
}

}  // namespace

bool writeEffectTextures(const std::filesystem::path& dir) {
    bool ok = true;
    const int size = 256, period = 32;
    std::mt19937 rng(2024);
    std::uniform_real_distribution<double> at(0, period), radius(1.5, 4.5), phase(0, 2 * kPi);
    std::uniform_int_distribution<int> turns(1, 2);
    std::vector<Seed> seeds(7);
    for (Seed& s : seeds) {
        // The order of the draws is part of the picture: adding or swapping one changes the
        // caustic pattern.
        s.x = at(rng);
        s.y = at(rng);
        s.radius = radius(rng);
        s.phase = phase(rng);
        s.turns = (turns(rng) == 1 ? 1.0 : -1.0);
    }
    for (int f = 0; f < kCausticFrames; ++f) {
        char name[32];
        std::snprintf(name, sizeof name, "caustic_%02d.png", f);
        // The fraction stops at 31/32, since 1 would repeat frame 0. save stands before ok so that
        // one failure does not skip the files after it.
        ok = save(causticFrame(size, period, seeds, static_cast<double>(f) / kCausticFrames), dir / name) && ok;
    }
    ok = saveData(dropletPicture(64), dir / "droplet.png") && ok;
    ok = saveData(sheetPicture(128, 99), dir / "water_sheet.png") && ok;
    ok = save(debrisPicture(32), dir / "debris.png") && ok;
    ok = save(sandPicture(256, 31), dir / "sand.png") && ok;
    return ok;
}

}  // namespace watertex
