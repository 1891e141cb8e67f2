#include "tools/meshgen/Models.h"

// Section index
//   1. Palette
//   2. Traffic
//   3. Quays, roads and the shore
//   4. Reef and goal markers
//   5. The list

namespace meshgen {

namespace {

// ---- 1. Palette ---------------------------------------------------------------------------------

const Rgb kWhite{0.96f, 0.96f, 0.94f};
const Rgb kRed{0.9f, 0.16f, 0.14f};
const Rgb kYellow{1.0f, 0.84f, 0.12f};
const Rgb kBlue{0.12f, 0.42f, 0.86f};
const Rgb kNavy{0.1f, 0.16f, 0.38f};
const Rgb kGreen{0.2f, 0.62f, 0.3f};
const Rgb kGlass{0.35f, 0.7f, 0.95f};
const Rgb kBlack{0.12f, 0.12f, 0.14f};
const Rgb kSteel{0.7f, 0.72f, 0.76f};
const Rgb kStone{0.62f, 0.6f, 0.56f};
const Rgb kDarkStone{0.42f, 0.41f, 0.4f};
const Rgb kAsphalt{0.25f, 0.26f, 0.28f};
const Rgb kSand{0.93f, 0.84f, 0.62f};
const Rgb kWetSand{0.78f, 0.68f, 0.48f};
const Rgb kCoralPink{0.98f, 0.45f, 0.55f};
const Rgb kCoralOrange{1.0f, 0.58f, 0.3f};
const Rgb kCoralPurple{0.62f, 0.36f, 0.78f};

// ---- 2. Traffic ---------------------------------------------------------------------------------

// A small hatchback, 4 m long, pivot on the road under its middle, nose along +z.
MeshBuilder car(const Rgb& paint, bool police) {
    MeshBuilder m;
    m.box({0, 0.55f, 0}, {1.8f, 0.6f, 4.0f}, paint);
    m.frustumBox({0, 1.1f, -0.3f}, {1.7f, 0.55f, 2.2f}, 0.8f, police ? kWhite : paint);
    m.box({0, 1.12f, 0.78f}, {1.4f, 0.4f, 0.04f}, kGlass);
    m.box({0, 1.12f, -1.38f}, {1.4f, 0.36f, 0.04f}, kGlass);
    for (float side : {-1.f, 1.f}) m.box({side * 0.86f, 1.12f, -0.3f}, {0.04f, 0.36f, 1.7f}, kGlass);
    for (float x : {-0.78f, 0.78f})
        for (float z : {-1.3f, 1.3f}) {
            m.pushTransform(rotZ(90), {x, 0.34f, z});
            m.cylinder({0, -0.14f, 0}, 0.34f, 0.34f, 0.28f, 10, kBlack, kSteel);
            m.popTransform();
        }
    for (float x : {-0.6f, 0.6f}) m.box({x, 0.62f, 2.01f}, {0.34f, 0.16f, 0.04f}, kYellow);
    if (police) {
        m.box({-0.25f, 1.44f, -0.3f}, {0.45f, 0.14f, 0.3f}, kBlue);
        m.box({0.25f, 1.44f, -0.3f}, {0.45f, 0.14f, 0.3f}, kRed);
        for (float side : {-1.f, 1.f}) m.box({side * 0.91f, 0.6f, 0}, {0.02f, 0.18f, 3.2f}, kNavy);
    }
    m.jitter(police ? 1201 : 1202, 0.04f);
    return m;
}

// ---- 3. Quays, roads and the shore ---------------------------------------------------------------

// A 20 m length of stone quay, 8 m wide, its deck at y = 0 and its face dropping 4 m to the
// water along -x, with a kerb and two bollards on the edge.
MeshBuilder quay() {
    MeshBuilder m;
    m.box({0, -2.0f, 0}, {8.0f, 4.0f, 20.0f}, kStone);
    m.box({-3.85f, 0.12f, 0}, {0.3f, 0.24f, 20.0f}, kDarkStone);
    for (float z : {-6.f, 6.f}) {
        m.cylinder({-3.3f, 0, z}, 0.22f, 0.18f, 0.5f, 8, kBlack, kBlack);
        m.ellipsoid({-3.3f, 0.55f, z}, {0.26f, 0.1f, 0.26f}, 2, 8, kBlack);
    }
    m.jitter(1301, 0.06f);
    return m;
}

// A 10 m stretch of two-lane road, 7 m wide, with its centre line; pivot on the surface.
MeshBuilder road() {
    MeshBuilder m;
    m.box({0, -0.05f, 0}, {7.0f, 0.1f, 10.0f}, kAsphalt);
    for (float z : {-3.5f, 0.0f, 3.5f}) m.box({0, 0.005f, z}, {0.15f, 0.01f, 2.0f}, kWhite);
    for (float side : {-1.f, 1.f}) m.box({side * 3.4f, 0.005f, 0}, {0.12f, 0.01f, 10.0f}, kYellow);
    return m;
}

// A sandy beach 60 m wide and 46 m deep from 4 m out in the water (the waterline at z = 0): wet
// sand rising to a flat 0.6 m above the water from 5 m inland, and the foot of the dunes at the
// back.
MeshBuilder beach() {
    MeshBuilder m;
    const int rows = 10, cols = 12;
    const float w = 60, d = 46;
    auto height = [](float t) {
        if (t < 0.2f) return -0.6f + t / 0.2f * 1.2f;
        if (t < 0.9f) return 0.6f;
        return 0.6f + (t - 0.9f) * 14.0f;
    };
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const float t0 = static_cast<float>(r) / rows, t1 = static_cast<float>(r + 1) / rows;
            const float x0 = -w / 2 + w * static_cast<float>(c) / cols, x1 = -w / 2 + w * static_cast<float>(c + 1) / cols;
            const Vec3 a{x0, height(t0), -4 + t0 * d}, b{x1, height(t0), -4 + t0 * d};
            const Vec3 cc{x1, height(t1), -4 + t1 * d}, e{x0, height(t1), -4 + t1 * d};
            m.face({a, e, cc, b}, {0, 1, 0}, r < 2 ? kWetSand : kSand);
        }
    m.box({0, -2.7f, 19}, {w, 4.0f, d}, kWetSand);
    m.jitter(1401, 0.05f);
    return m;
}

// ---- 4. Reef and goal markers --------------------------------------------------------------------

// A coral head about 2 m across: branching knobs of one colour on a rocky base.
MeshBuilder coral(const Rgb& colour, unsigned seed) {
    MeshBuilder m;
    m.ellipsoid({0, 0, 0}, {1.1f, 0.5f, 1.0f}, 3, 8, kDarkStone);
    const Vec3 knobs[] = {{0, 0.5f, 0}, {0.5f, 0.4f, 0.3f}, {-0.45f, 0.35f, 0.35f}, {0.2f, 0.45f, -0.5f}, {-0.3f, 0.55f, -0.3f}};
    float h = 0.7f;
    for (const Vec3& k : knobs) {
        m.cylinder(k, 0.16f, 0.1f, h, 6, colour, colour);
        m.ellipsoid(k + Vec3{0, h, 0}, {0.2f, 0.2f, 0.2f}, 2, 6, colour);
        h = h > 0.4f ? h - 0.1f : 0.8f;
    }
    m.jitter(seed, 0.1f);
    return m;
}

// The goal flag of a shore or reef run: a pole with a chequered flag, pivot at its foot.
MeshBuilder goalFlag() {
    MeshBuilder m;
    m.cylinder({0, 0, 0}, 0.08f, 0.06f, 4.0f, 6, kWhite, kWhite);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j)
            m.box({0.2f + 0.3f * static_cast<float>(i), 3.7f - 0.3f * static_cast<float>(j), 0}, {0.3f, 0.3f, 0.03f},
                  (i + j) % 2 ? kBlack : kWhite);
    m.cylinder({0, -0.1f, 0}, 0.5f, 0.5f, 0.2f, 8, kGreen, kGreen);
    return m;
}

}  // namespace

// ---- 5. The list --------------------------------------------------------------------------------

std::vector<Model> shoreModels() {
    return {
        {"car_red", "hatchback, red, 4 m", [] { return car(kRed, false); }},
        {"car_yellow", "hatchback, yellow, 4 m", [] { return car(kYellow, false); }},
        {"car_police", "police car, 4 m, light bar on the roof", [] { return car(kNavy, true); }},
        {"quay", "stone quay, 20 m long, 8 m wide, face along -x", quay},
        {"road", "two-lane road, 10 m long, 7 m wide", road},
        {"beach", "sand beach, 60 m wide, flat 0.6 m above the water from 5 m inland", beach},
        {"coral_pink", "coral head, pink, 2 m", [] { return coral(kCoralPink, 1501); }},
        {"coral_orange", "coral head, orange, 2 m", [] { return coral(kCoralOrange, 1502); }},
        {"coral_purple", "coral head, purple, 2 m", [] { return coral(kCoralPurple, 1503); }},
        {"goal_flag", "chequered goal flag on a pole, 4 m", goalFlag},
    };
}

}  // namespace meshgen
