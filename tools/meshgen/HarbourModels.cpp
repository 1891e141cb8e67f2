// The harbour runs' models: quays, piers and a lighthouse for the basin, the course ring, the
// ferry and its stop, and the townsfolk who ride it (a passenger in parts, so the legs and arms
// swing when they walk).

#include <cmath>

#include "tools/meshgen/Models.h"

namespace meshgen {

namespace {

const Rgb kStone{0.62f, 0.6f, 0.56f};
const Rgb kDarkStone{0.42f, 0.41f, 0.4f};
const Rgb kWhite{0.96f, 0.96f, 0.94f};
const Rgb kRed{0.9f, 0.16f, 0.14f};
const Rgb kYellow{1.0f, 0.84f, 0.12f};
const Rgb kBlue{0.12f, 0.42f, 0.86f};
const Rgb kNavy{0.1f, 0.16f, 0.38f};
const Rgb kWood{0.72f, 0.5f, 0.28f};
const Rgb kDarkWood{0.46f, 0.3f, 0.16f};
const Rgb kGlass{0.35f, 0.7f, 0.95f};
const Rgb kBlack{0.12f, 0.12f, 0.14f};
const Rgb kSkin{0.98f, 0.76f, 0.6f};
const Rgb kSteel{0.7f, 0.72f, 0.76f};
const Rgb kTile{0.78f, 0.32f, 0.2f};
constexpr float kPi = 3.14159265f;

// A stone quay block 10 m along x, 3 m deep, its top 1.2 m above the water with a kerb and two
// bollards; it goes 1.8 m below the waterline.
MeshBuilder quayWall() {
    MeshBuilder m;
    m.box({0, -0.3f, 0}, {10, 3.0f, 3}, kStone);
    for (int i = 0; i < 5; ++i) m.box({-4 + 2.0f * static_cast<float>(i), 0.2f, 1.52f}, {1.9f, 0.5f, 0.04f}, kDarkStone);
    m.box({0, 1.27f, 1.3f}, {10, 0.14f, 0.4f}, kDarkStone);
    for (float x : {-3.0f, 3.0f}) {
        m.cylinder({x, 1.2f, 0.6f}, 0.22f, 0.18f, 0.45f, 8, kBlack, kBlack);
        m.cylinder({x, 1.62f, 0.6f}, 0.28f, 0.28f, 0.08f, 8, kBlack, kBlack);
    }
    m.jitter(1101, 0.03f);
    return m;
}

// A wooden pier 12 m along z and 3 m wide, deck 1 m above the water, on posts, with a lamp at its
// far end (+z).
MeshBuilder pier() {
    MeshBuilder m;
    for (int i = 0; i < 8; ++i) {
        const float z = -5.25f + 1.5f * static_cast<float>(i);
        m.box({0, 1.0f, z}, {3.0f, 0.16f, 1.45f}, i % 2 ? kWood : shade(kWood, 0.9f));
    }
    for (int i = 0; i < 5; ++i)
        for (float x : {-1.35f, 1.35f})
            m.cylinder({x, -1.6f, -5.6f + 2.8f * static_cast<float>(i)}, 0.15f, 0.15f, 2.7f, 6, kDarkWood, kDarkWood);
    m.cylinder({1.2f, 1.08f, 5.4f}, 0.06f, 0.05f, 2.6f, 6, kBlack, kBlack);
    m.ellipsoid({1.2f, 3.75f, 5.4f}, {0.2f, 0.22f, 0.2f}, 3, 6, kYellow);
    m.jitter(1102, 0.02f);
    return m;
}

// The ring of a boat course: an upright hoop 7 m across in red and white segments, centre 3.8 m
// above the water, on two floats; boats pass through it along z.
MeshBuilder courseRing() {
    MeshBuilder m;
    const int n = 12;
    for (int i = 0; i < n; ++i) {
        const float a = 2 * kPi * (static_cast<float>(i) + 0.5f) / n;
        m.pushTransform(rotZ(-360.0f * (static_cast<float>(i) + 0.5f) / n), {3.5f * std::sin(a), 3.8f + 3.5f * std::cos(a), 0});
        m.box({0, 0, 0}, {1.84f, 0.42f, 0.42f}, i % 2 ? kWhite : kRed);
        m.popTransform();
    }
    for (float x : {-3.4f, 3.4f}) m.cylinder({x, -0.5f, 0}, 0.7f, 0.6f, 0.9f, 10, kYellow, kYellow);
    return m;
}

// A gangway plank 4 m along z and 1 m wide with rope rails.
MeshBuilder gangway() {
    MeshBuilder m;
    m.box({0, 0, 0}, {1.0f, 0.1f, 4.0f}, kWood);
    for (float x : {-0.48f, 0.48f}) {
        for (float z : {-1.8f, 0.0f, 1.8f}) m.cylinder({x, 0.05f, z}, 0.03f, 0.03f, 0.8f, 5, kDarkWood, kDarkWood);
        m.box({x, 0.85f, 0}, {0.04f, 0.04f, 3.7f}, kWhite);
    }
    return m;
}

// A harbour house 5 m wide with a tiled roof, door facing +z.
MeshBuilder harbourHouse(Rgb walls, unsigned seed) {
    MeshBuilder m;
    m.box({0, 1.6f, 0}, {5, 3.2f, 4.5f}, walls);
    m.frustumBox({0, 3.9f, 0}, {5.4f, 1.4f, 4.9f}, 0.25f, kTile);
    m.box({0, 0.9f, 2.26f}, {1.0f, 1.8f, 0.04f}, kDarkWood);
    for (float x : {-1.6f, 1.6f}) m.box({x, 2.0f, 2.26f}, {0.9f, 0.8f, 0.04f}, kGlass);
    m.jitter(seed, 0.02f);
    return m;
}

// A lighthouse on a rock base, 14 m to the lamp.
MeshBuilder lighthouse() {
    MeshBuilder m;
    m.cylinder({0, -1.5f, 0}, 4.0f, 3.2f, 2.5f, 10, kDarkStone, kStone);
    for (int i = 0; i < 5; ++i)
        m.cylinder({0, 1.0f + 2.2f * static_cast<float>(i), 0}, 1.6f - 0.12f * static_cast<float>(i),
                   1.48f - 0.12f * static_cast<float>(i), 2.2f, 12, i % 2 ? kRed : kWhite, kWhite);
    m.cylinder({0, 12.0f, 0}, 1.2f, 1.2f, 0.2f, 12, kBlack, kBlack);
    m.cylinder({0, 12.2f, 0}, 0.8f, 0.8f, 1.3f, 10, {1.0f, 0.95f, 0.6f}, {1.0f, 0.95f, 0.6f});
    m.frustumBox({0, 13.9f, 0}, {1.7f, 0.8f, 1.7f}, 0.2f, kRed);
    return m;
}

// A water taxi 8 m long: white hull, a glazed cabin amidships with its door forward on the port
// side (-x) and benches on the open after deck.
MeshBuilder ferry() {
    MeshBuilder m;
    m.box({0, 0.05f, -0.2f}, {2.9f, 0.9f, 7.2f}, kWhite);
    m.frustumBox({0, 0.05f, 3.9f}, {2.9f, 0.9f, 1.4f}, 0.2f, kWhite);
    m.box({0, -0.45f, 0}, {2.8f, 0.2f, 8.4f}, kBlue);
    m.box({0, 0.52f, -0.2f}, {2.7f, 0.06f, 7.0f}, kWood);
    m.box({0, 1.45f, 0.6f}, {2.4f, 1.8f, 3.2f}, kWhite);
    for (float x : {-1.21f, 1.21f}) m.box({x, 1.75f, 0.6f}, {0.02f, 0.7f, 2.6f}, kGlass);
    m.box({0, 1.75f, 2.21f}, {2.0f, 0.7f, 0.02f}, kGlass);
    m.box({-1.22f, 1.2f, 1.6f}, {0.02f, 1.3f, 0.8f}, kNavy);  // the door
    m.box({0, 2.4f, 0.6f}, {2.7f, 0.12f, 3.6f}, kBlue);
    for (float z : {-2.4f, -3.4f}) m.box({0, 0.78f, z}, {2.2f, 0.12f, 0.4f}, kDarkWood);
    for (float x : {-1.4f, 1.4f}) m.box({x, 0.85f, -2.2f}, {0.05f, 0.05f, 3.0f}, kSteel);
    m.jitter(1104, 0.02f);
    return m;
}

// A ferry stop's sign on a post: a yellow board 3.2 m up.
MeshBuilder ferrySign() {
    MeshBuilder m;
    m.cylinder({0, 0, 0}, 0.08f, 0.07f, 3.0f, 6, kSteel, kSteel);
    m.box({0, 3.2f, 0}, {1.4f, 0.7f, 0.08f}, kYellow);
    m.box({0, 3.2f, 0.05f}, {1.1f, 0.14f, 0.02f}, kNavy);
    return m;
}

// A passenger's coat and hips, pivot at the hips (0.9 m up when standing); legs, arms and head
// hang from it.
MeshBuilder passengerTorso(Rgb coat) {
    MeshBuilder m;
    m.frustumBox({0, 0.05f, 0}, {0.42f, 0.2f, 0.26f}, 1.0f, kNavy);
    m.frustumBox({0, 0.38f, 0}, {0.48f, 0.5f, 0.3f}, 0.85f, coat);
    m.box({0, 0.36f, 0.155f}, {0.06f, 0.42f, 0.02f}, shade(coat, 0.7f));
    return m;
}

// A leg from the hip (the pivot) down along -y to the shoe.
MeshBuilder passengerLeg() {
    MeshBuilder m;
    m.frustumBox({0, -0.42f, 0}, {0.17f, 0.84f, 0.19f}, 0.9f, kNavy);
    m.box({0, -0.86f, 0.04f}, {0.16f, 0.1f, 0.28f}, kBlack);
    return m;
}

// A head with short hair, pivot at the neck.
MeshBuilder passengerHead(Rgb hair) {
    MeshBuilder m;
    m.cylinder({0, 0, 0}, 0.06f, 0.06f, 0.07f, 6, kSkin, kSkin);
    m.ellipsoid({0, 0.17f, 0}, {0.12f, 0.14f, 0.12f}, 4, 8, kSkin);
    m.ellipsoid({0, 0.23f, -0.02f}, {0.13f, 0.1f, 0.13f}, 3, 8, hair);
    for (float x : {-0.045f, 0.045f}) m.box({x, 0.19f, 0.115f}, {0.03f, 0.03f, 0.02f}, kBlack);
    return m;
}

// An arm from the shoulder (the pivot) down along -y.
MeshBuilder passengerArm(Rgb coat) {
    MeshBuilder m;
    m.frustumBox({0, -0.25f, 0}, {0.12f, 0.5f, 0.12f}, 1.1f, coat);
    m.ellipsoid({0, -0.55f, 0}, {0.06f, 0.07f, 0.06f}, 3, 6, kSkin);
    return m;
}

}  // namespace

std::vector<Model> harbourModels() {
    const Rgb coatA{0.85f, 0.2f, 0.3f}, coatB{0.2f, 0.6f, 0.35f}, coatC{0.95f, 0.6f, 0.15f};
    return {
        {"quay_wall", "stone quay block 10 x 3 m, top 1.2 m above the water", quayWall},
        {"pier", "wooden pier 12 m along z, deck 1 m up", pier},
        {"course_ring", "course ring 7 m across, upright, centre 3.8 m up", courseRing},
        {"gangway", "gangway plank 4 m along z", gangway},
        {"harbour_house_a", "harbour house, ochre", [] { return harbourHouse({0.95f, 0.8f, 0.5f}, 1105); }},
        {"harbour_house_b", "harbour house, blue", [] { return harbourHouse({0.55f, 0.7f, 0.9f}, 1106); }},
        {"lighthouse", "lighthouse on a rock base, lamp 12 m up", lighthouse},
        {"ferry", "water taxi 8 m, cabin door on the port side", ferry},
        {"ferry_sign", "ferry stop sign on a post", ferrySign},
        {"passenger_torso_a", "passenger: red coat and hips, pivot at the hips", [=] { return passengerTorso(coatA); }},
        {"passenger_torso_b", "passenger: green coat and hips, pivot at the hips", [=] { return passengerTorso(coatB); }},
        {"passenger_torso_c", "passenger: orange coat and hips, pivot at the hips", [=] { return passengerTorso(coatC); }},
        {"passenger_leg", "passenger: a leg, pivot at the hip", passengerLeg},
        {"passenger_head", "passenger: head, pivot at the neck", [] { return passengerHead({0.3f, 0.2f, 0.1f}); }},
        {"passenger_head_fair", "passenger: fair-haired head, pivot at the neck", [] { return passengerHead({0.9f, 0.75f, 0.4f}); }},
        {"passenger_arm_a", "passenger: red sleeve, pivot at the shoulder", [=] { return passengerArm(coatA); }},
        {"passenger_arm_b", "passenger: green sleeve, pivot at the shoulder", [=] { return passengerArm(coatB); }},
        {"passenger_arm_c", "passenger: orange sleeve, pivot at the shoulder", [=] { return passengerArm(coatC); }},
    };
}

}  // namespace meshgen
