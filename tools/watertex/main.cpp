// watertex: makes the water's default textures at build time.
//
//   watertex <assets-folder>
//
// writes into <assets-folder>/textures/water/:
//   height1.png   deep and detail wave heights: a tileable ocean tile from a wind-wave spectrum
//                 (red: height 0..1; green, blue: slopes along u and v, 0.5 = flat)
//   height2.png   a second, calmer spectrum tile for the flow and shore layers
//   displace.png  a normal map of short ripples for close-up shading
//   foam.png      tileable foam (cells with soft ragged edges)
//   wave.png      shore wave-break bands along u
//   ramp_wave.png, ramp_depth.png, ramp_blur.png, ramp_foam.png   ramps along u
//   sky_*.png + sky.cubemap   a sky with a low sun and a hazy horizon
//   the effects' pictures (EffectTextures.h): caustic cookies, drops, debris
//   fx_splash.png, fx_drop.png, fx_ring.png, fx_ringfoam.png, fx_bubble.png   splash sprites:
//                 white with the shape in alpha, for the particles to tint
// Data textures get a "<name>.png.json" beside them marking them as not sRGB.
// Everything is seeded: every build makes the same bytes.

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "tools/common/FileWrite.h"
#include "tools/common/PngWrite.h"
#include "tools/watertex/EffectTextures.h"

namespace fs = std::filesystem;

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Rgba {
    std::uint8_t r, g, b, a;
};

struct Picture {
    int w = 0, h = 0;
    std::vector<Rgba> px;  // top row first, as PNG stores it
    Picture(int w_, int h_) : w(w_), h(h_), px(static_cast<size_t>(w_) * static_cast<size_t>(h_)) {}
    Rgba& at(int x, int y) { return px[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)]; }
};

std::uint8_t byte(double v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); }

static_assert(sizeof(Rgba) == 4, "pictures are handed to the PNG writer as packed RGBA bytes");

bool savePng(const Picture& p, const fs::path& path) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(p.px.data());
    return tools::writePng(path.string(), p.w, p.h, {bytes, p.px.size() * sizeof(Rgba)});
}

bool saveText(const fs::path& path, const std::string& text) { return tools::writeFileReplacing(path.string(), text); }

// ---- FFT (radix 2, in place) -------------------------------------------------------------
using Complex = std::complex<double>;

void fft(std::vector<Complex>& a, bool inverse) {
    const size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const double ang = 2 * kPi / static_cast<double>(len) * (inverse ? 1 : -1);
        const Complex wl(std::cos(ang), std::sin(ang));
        for (size_t i = 0; i < n; i += len) {
            Complex w(1);
            for (size_t k = 0; k < len / 2; ++k) {
                const Complex u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= wl;
            }
        }
    }
}

void fft2(std::vector<Complex>& grid, int n, bool inverse) {
    std::vector<Complex> line(static_cast<size_t>(n));
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) line[static_cast<size_t>(x)] = grid[static_cast<size_t>(y * n + x)];
        fft(line, inverse);
        for (int x = 0; x < n; ++x) grid[static_cast<size_t>(y * n + x)] = line[static_cast<size_t>(x)];
    }
    for (int x = 0; x < n; ++x) {
        for (int y = 0; y < n; ++y) line[static_cast<size_t>(y)] = grid[static_cast<size_t>(y * n + x)];
        fft(line, inverse);
        for (int y = 0; y < n; ++y) grid[static_cast<size_t>(y * n + x)] = line[static_cast<size_t>(y)];
    }
}

// A periodic height field from a wind-wave (Phillips) spectrum, normalised to 0..1.
// windDeg: wind direction; largest: the longest wave length in tiles (1 = the tile);
// directional: how strongly waves line up with the wind (2 = moderately).
std::vector<double> oceanTile(int n, unsigned seed, double windDeg, double largest, double directional,
                              double smallest) {
    std::mt19937 rng(seed);
    std::normal_distribution<double> gauss(0.0, 1.0);
    const double wx = std::sin(windDeg * kPi / 180), wz = std::cos(windDeg * kPi / 180);
    std::vector<Complex> spectrum(static_cast<size_t>(n) * static_cast<size_t>(n));
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const int kx = x <= n / 2 ? x : x - n, ky = y <= n / 2 ? y : y - n;
            const double g1 = gauss(rng), g2 = gauss(rng);
            if (kx == 0 && ky == 0) continue;
            const double k = std::sqrt(double(kx * kx + ky * ky));
            const double kl = k * largest;  // 1 at the spectral peak
            double p = std::exp(-1.0 / (kl * kl)) / (k * k * k * k);
            const double align = std::fabs((kx * wx + ky * wz) / k);
            p *= std::pow(align, directional) * 0.85 + 0.15;  // some cross swell keeps it from looking combed
            p *= std::exp(-(k / smallest) * (k / smallest));
            const double amp = std::sqrt(p * 0.5);
            spectrum[static_cast<size_t>(y * n + x)] = Complex(g1 * amp, g2 * amp);
        }
    }
    fft2(spectrum, n, true);
    std::vector<double> h(spectrum.size());
    double lo = 1e30, hi = -1e30;
    for (size_t i = 0; i < h.size(); ++i) {
        h[i] = spectrum[i].real();
        lo = std::min(lo, h[i]);
        hi = std::max(hi, h[i]);
    }
    // Sharpen the crests a little, as real wind waves are (flat troughs, peaked tops).
    for (double& v : h) {
        v = (v - lo) / (hi - lo);
        v = std::pow(v, 1.35);
    }
    lo = *std::min_element(h.begin(), h.end());
    hi = *std::max_element(h.begin(), h.end());
    for (double& v : h) v = 0.04 + 0.92 * (v - lo) / (hi - lo);
    return h;
}

double wrapAt(const std::vector<double>& h, int n, int x, int y) {
    x = ((x % n) + n) % n;
    y = ((y % n) + n) % n;
    return h[static_cast<size_t>(y * n + x)];
}

// Height in red, slopes in green and blue. Row 0 of the field is the bottom row of the texture.
Picture heightPicture(const std::vector<double>& h, int n, double slopeGain) {
    Picture p(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const double dx = (wrapAt(h, n, x + 1, y) - wrapAt(h, n, x - 1, y)) * 0.5 * slopeGain;
            const double dy = (wrapAt(h, n, x, y + 1) - wrapAt(h, n, x, y - 1)) * 0.5 * slopeGain;
            p.at(x, n - 1 - y) = {byte(wrapAt(h, n, x, y)), byte(0.5 + dx), byte(0.5 + dy), 255};
        }
    return p;
}

Picture normalPicture(const std::vector<double>& h, int n, double strength) {
    Picture p(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const double dx = (wrapAt(h, n, x + 1, y) - wrapAt(h, n, x - 1, y)) * strength;
            const double dy = (wrapAt(h, n, x, y + 1) - wrapAt(h, n, x, y - 1)) * strength;
            const double len = std::sqrt(dx * dx + dy * dy + 1);
            p.at(x, n - 1 - y) = {byte(0.5 - 0.5 * dx / len), byte(0.5 - 0.5 * dy / len), byte(0.5 + 0.5 / len), 255};
        }
    return p;
}

// Tileable cell noise: distance to the nearest and second-nearest of jittered points.
Picture foamPicture(int n, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0, 1);
    const int cells = 12;
    std::vector<double> px(cells * cells), pz(cells * cells);
    for (int i = 0; i < cells * cells; ++i) {
        px[static_cast<size_t>(i)] = u(rng);
        pz[static_cast<size_t>(i)] = u(rng);
    }
    const auto ragged = oceanTile(n, seed + 7, 40, 0.1, 0.0, 60);
    Picture p(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const double fx = double(x) / n * cells, fy = double(y) / n * cells;
            const int cx = int(fx), cy = int(fy);
            double d1 = 9, d2 = 9;
            for (int oy = -1; oy <= 1; ++oy)
                for (int ox = -1; ox <= 1; ++ox) {
                    const int ix = ((cx + ox) % cells + cells) % cells, iy = ((cy + oy) % cells + cells) % cells;
                    const double qx = cx + ox + px[static_cast<size_t>(iy * cells + ix)];
                    const double qy = cy + oy + pz[static_cast<size_t>(iy * cells + ix)];
                    const double d = std::hypot(fx - qx, fy - qy);
                    if (d < d1) { d2 = d1; d1 = d; } else if (d < d2) { d2 = d; }
                }
            // Bright lace along the cell borders, broken up by the ragged noise.
            const double edge = std::exp(-(d2 - d1) * 9.0);
            const double r = wrapAt(ragged, n, x, y);
            const double v = std::clamp(edge * (0.55 + 0.9 * r) - 0.12, 0.0, 1.0);
            p.at(x, n - 1 - y) = {byte(v), byte(v), byte(v), 255};
        }
    return p;
}

Picture bandsPicture(int w) {
    Picture p(w, 4);
    for (int x = 0; x < w; ++x) {
        const double u = double(x) / w;
        // Three breaking fronts per tile: a steep face and a long back.
        const double ph = std::fmod(u * 3, 1.0);
        const double v = std::pow(ph, 3.0) * (1 - ph) * 9.5;
        for (int y = 0; y < 4; ++y) p.at(x, y) = {byte(v), byte(v), byte(v), 255};
    }
    return p;
}

Picture rampPicture(int w, const std::vector<std::pair<double, std::array<double, 4>>>& stops) {
    Picture p(w, 4);
    for (int x = 0; x < w; ++x) {
        const double u = double(x) / (w - 1);
        size_t i = 0;
        while (i + 2 < stops.size() && u > stops[i + 1].first) ++i;
        const auto& [u0, c0] = stops[i];
        const auto& [u1, c1] = stops[i + 1];
        const double t = std::clamp((u - u0) / (u1 - u0), 0.0, 1.0);
        Rgba c{};
        c.r = byte(c0[0] + (c1[0] - c0[0]) * t);
        c.g = byte(c0[1] + (c1[1] - c0[1]) * t);
        c.b = byte(c0[2] + (c1[2] - c0[2]) * t);
        c.a = byte(c0[3] + (c1[3] - c0[3]) * t);
        for (int y = 0; y < 4; ++y) p.at(x, y) = c;
    }
    return p;
}

// Sky seen along a direction (x right, y up, z forward): gradient, sun and a hazy horizon band.
std::array<double, 3> sky(double x, double y, double z, const std::vector<double>& clouds, int cn) {
    const double len = std::sqrt(x * x + y * y + z * z);
    x /= len; y /= len; z /= len;
    const double up = std::max(0.0, y);
    std::array<double, 3> zenith{0.20, 0.42, 0.78}, horizon{0.72, 0.82, 0.92}, below{0.16, 0.30, 0.42};
    std::array<double, 3> c{};
    const double t = std::pow(up, 0.45);
    // Below the horizon the haze fades slowly: the water mirrors only the upper half, and the
    // filtered texels just under the horizon must not pull a dark line into the far sea.
    for (int i = 0; i < 3; ++i) c[static_cast<size_t>(i)] = y >= 0 ? horizon[i] + (zenith[i] - horizon[i]) * t
                                                                   : horizon[i] + (below[i] - horizon[i]) * std::min(1.0, -y * 1.5);
    // Sun, low in the south-west behind the camera's usual view.
    const double sx = -0.45, sy = 0.32, sz = 0.83;
    const double sl = std::sqrt(sx * sx + sy * sy + sz * sz);
    const double cosang = (x * sx + y * sy + z * sz) / sl;
    const double glow = std::pow(std::max(0.0, cosang), 60) * 0.5 + std::pow(std::max(0.0, cosang), 2000) * 2.0;
    c[0] += glow * 1.0; c[1] += glow * 0.9; c[2] += glow * 0.7;
    // Clouds: the spectrum tile projected onto a flat sky layer.
    if (y > 0.02) {
        const double px = x / y * 0.35, pz = z / y * 0.35;
        const int ix = int(std::floor((px + 8) * cn)) , iz = int(std::floor((pz + 8) * cn));
        const double v = wrapAt(clouds, cn, ix, iz);
        const double cover = std::clamp((v - 0.5) * 3.0, 0.0, 1.0) * std::min(1.0, y * 6);
        for (int i = 0; i < 3; ++i) c[static_cast<size_t>(i)] = c[static_cast<size_t>(i)] * (1 - cover * 0.8) + 0.97 * cover * 0.8;
    }
    return c;
}

bool skyCube(const fs::path& dir) {
    const int n = 128;
    const auto clouds = oceanTile(256, 99, 70, 0.25, 0.5, 40);
    // Faces +x, -x, +y, -y, +z, -z, each seen from the centre with +y up (+y face: -z up;
    // -y face: +z up). (a, b) run -1..1 across the face from the bottom-left.
    auto dirOf = [](int face, double a, double b, double& x, double& y, double& z) {
        switch (face) {
            case 0: x = 1; y = b; z = -a; break;
            case 1: x = -1; y = b; z = a; break;
            case 2: x = a; y = 1; z = -b; break;
            case 3: x = a; y = -1; z = b; break;
            case 4: x = a; y = b; z = 1; break;
            default: x = -a; y = b; z = -1; break;
        }
    };
    const char* names[6] = {"sky_px.png", "sky_nx.png", "sky_py.png", "sky_ny.png", "sky_pz.png", "sky_nz.png"};
    for (int f = 0; f < 6; ++f) {
        Picture p(n, n);
        for (int row = 0; row < n; ++row)
            for (int col = 0; col < n; ++col) {
                const double a = (col + 0.5) / n * 2 - 1, b = (row + 0.5) / n * 2 - 1;
                double x, y, z;
                dirOf(f, a, b, x, y, z);
                const auto c = sky(x, y, z, clouds, 256);
                p.at(col, n - 1 - row) = {byte(c[0]), byte(c[1]), byte(c[2]), 255};
            }
        if (!savePng(p, dir / names[f])) return false;
    }
    std::string j = "{\"faces\": [";
    for (int f = 0; f < 6; ++f) j += std::string(f ? ", " : "") + "\"" + names[f] + "\"";
    j += "]}\n";
    return saveText(dir / "sky.cubemap", j);
}


// ---- Splash sprites -------------------------------------------------------------------------
// White pictures whose alpha is the shape; the particle colours tint them. Soft edges all round so
// that a quad never shows its border.

double smooth(double e0, double e1, double x) {
    const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

template <class Alpha>
Picture sprite(int n, Alpha alpha) {
    Picture p(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Centre of the pixel, -1..1 across the picture.
            const double u = (x + 0.5) / n * 2 - 1, v = (y + 0.5) / n * 2 - 1;
            const auto [shade, a] = alpha(u, v, std::hypot(u, v), std::atan2(v, u));
            p.at(x, y) = {byte(shade), byte(shade), byte(shade), byte(a)};
        }
    return p;
}

// A burst of spray: a lumpy cloud, denser at the heart, with ragged lobes.
Picture splashSprite(int n, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0, 1);
    std::array<double, 7> lobes{}, phase{};
    for (size_t i = 0; i < lobes.size(); ++i) {
        lobes[i] = 0.08 + 0.12 * u(rng);
        phase[i] = u(rng) * 2 * kPi;
    }
    return sprite(n, [&](double, double, double r, double a) {
        double edge = 0.62;
        for (size_t i = 0; i < lobes.size(); ++i) edge += lobes[i] * std::sin(a * double(i + 2) + phase[i]) * 0.5;
        const double body = 1 - smooth(edge * 0.35, edge, r);
        const double grain = 0.75 + 0.25 * std::sin(a * 23 + r * 31) * std::sin(r * 47);
        return std::pair{0.92 + 0.08 * (1 - r), body * grain};
    });
}

// A drop: a bright round bead with a soft rim.
Picture dropSprite(int n) {
    return sprite(n, [](double u, double v, double r, double) {
        const double bead = 1 - smooth(0.45, 0.9, r);
        const double glint = std::exp(-(std::pow(u + 0.25, 2) + std::pow(v - 0.25, 2)) * 30);
        return std::pair{0.8 + 0.2 * glint, bead};
    });
}

// A ring of disturbed water: a thin band with a soft inner and outer edge.
Picture ringSprite(int n) {
    return sprite(n, [](double, double, double r, double) {
        const double band = smooth(0.62, 0.8, r) * (1 - smooth(0.82, 0.96, r));
        return std::pair{1.0, band * 0.9 + 0.1 * (1 - smooth(0.0, 0.8, r)) * smooth(0.3, 0.8, r)};
    });
}

// Foam left by a ring: a broken band of bubbly lace.
Picture ringFoamSprite(int n, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0, 1);
    std::array<double, 5> phase{};
    for (double& ph : phase) ph = u(rng) * 2 * kPi;
    return sprite(n, [&](double, double, double r, double a) {
        double breaks = 0;
        for (size_t i = 0; i < phase.size(); ++i) breaks += std::sin(a * double(3 + 2 * i) + phase[i]);
        const double broken = smooth(-0.6, 1.2, breaks);
        const double band = smooth(0.4, 0.62, r) * (1 - smooth(0.7, 0.95, r));
        // Bubbly, but coarse enough not to shimmer when the ring lies far off and small.
        const double lace = 0.75 + 0.25 * std::sin(a * 13 + 1.3) * std::sin(r * 19);
        return std::pair{1.0, band * broken * lace};
    });
}

// A bubble: clear inside, a bright rim and one highlight.
Picture bubbleSprite(int n) {
    return sprite(n, [](double u, double v, double r, double) {
        const double rim = smooth(0.55, 0.8, r) * (1 - smooth(0.82, 0.95, r));
        const double glint = std::exp(-(std::pow(u + 0.3, 2) + std::pow(v - 0.3, 2)) * 60);
        const double inside = 0.15 * (1 - smooth(0.0, 0.85, r));
        return std::pair{1.0, std::clamp(rim + glint + inside, 0.0, 1.0)};
    });
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: watertex <assets-folder>\n");
        return 2;
    }
    const fs::path tex = fs::path(argv[1]) / "textures" / "water";
    std::error_code ec;
    fs::create_directories(tex, ec);
    const std::string dataJson = "{\"srgb\": false, \"readable\": true}\n";
    bool ok = true;
    auto data = [&](const Picture& p, const char* name) {
        ok = savePng(p, tex / name) && saveText(tex / (std::string(name) + ".json"), dataJson) && ok;
    };

    const int n = 512;
    const auto deep = oceanTile(n, 1234, 30, 0.45, 2.0, 90);
    data(heightPicture(deep, n, 40), "height1.png");
    const auto calm = oceanTile(256, 777, 300, 0.3, 1.0, 50);
    data(heightPicture(calm, 256, 20), "height2.png");
    const auto ripples = oceanTile(256, 4321, 60, 0.12, 0.5, 70);
    data(normalPicture(ripples, 256, 6), "displace.png");
    data(bandsPicture(256), "wave.png");
    ok = savePng(foamPicture(256, 55), tex / "foam.png") && ok;

    // Light along the wave height, multiplying the water's own colours: darker troughs to lit,
    // greener crests. It shades, it does not colour: a strongly tinted ramp would turn every
    // water's colours into the same navy.
    ok = savePng(rampPicture(256, {{0.0, {0.30, 0.36, 0.40, 1}}, {0.6, {0.42, 0.47, 0.48, 1}}, {1.0, {0.52, 0.60, 0.54, 1}}}),
                 tex / "ramp_wave.png") && ok;
    // Light left after a depth (u = 0 shallow to 1 deep): red goes first, blue last.
    ok = savePng(rampPicture(256, {{0.0, {1, 1, 1, 0}}, {0.3, {0.45, 0.8, 0.85, 0.55}}, {1.0, {0.0, 0.12, 0.25, 1}}}),
                 tex / "ramp_depth.png") && ok;
    ok = savePng(rampPicture(256, {{0.0, {0, 0, 0, 1}}, {1.0, {1, 1, 1, 1}}}), tex / "ramp_blur.png") && ok;
    ok = savePng(rampPicture(256, {{0.0, {0, 0, 0, 1}}, {0.55, {0.05, 0.05, 0.05, 1}}, {0.8, {0.6, 0.6, 0.6, 1}},
                                   {1.0, {1, 1, 1, 1}}}),
                 tex / "ramp_foam.png") && ok;
    ok = skyCube(tex) && ok;
    ok = watertex::writeEffectTextures(tex) && ok;

    ok = savePng(splashSprite(64, 91), tex / "fx_splash.png") && ok;
    ok = savePng(dropSprite(32), tex / "fx_drop.png") && ok;
    ok = savePng(ringSprite(128), tex / "fx_ring.png") && ok;
    ok = savePng(ringFoamSprite(128, 92), tex / "fx_ringfoam.png") && ok;
    ok = savePng(bubbleSprite(32), tex / "fx_bubble.png") && ok;


    if (!ok) {
        std::fprintf(stderr, "watertex: could not write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
