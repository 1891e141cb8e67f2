#include "tools/meshgen/Models.h"

#include <algorithm>
#include <cmath>

#include "tools/meshgen/Noise.h"

// Section index
//   1. Palette and shared parts (hulls, rails)
//   2. The player's boats
//   3. The fisherman and his tackle
//   4. Fish and the dolphin
//   5. Rocks, land and props
//   6. Markers
//   7. The list

namespace meshgen {

namespace {

// ---- 1. Palette and shared parts ------------------------------------------------------------
// Saturated, slightly warm colours: the game is read on a phone in daylight.

const Rgb kWhite{0.96f, 0.96f, 0.94f};
const Rgb kRed{0.9f, 0.16f, 0.14f};
const Rgb kOrange{1.0f, 0.52f, 0.1f};
const Rgb kYellow{1.0f, 0.84f, 0.12f};
const Rgb kBlue{0.12f, 0.42f, 0.86f};
const Rgb kNavy{0.1f, 0.16f, 0.38f};
const Rgb kGreen{0.2f, 0.62f, 0.3f};
const Rgb kWood{0.72f, 0.5f, 0.28f};
const Rgb kDarkWood{0.46f, 0.3f, 0.16f};
const Rgb kGlass{0.35f, 0.7f, 0.95f};
const Rgb kBlack{0.12f, 0.12f, 0.14f};
const Rgb kSkin{0.98f, 0.76f, 0.6f};
const Rgb kSteel{0.7f, 0.72f, 0.76f};

struct HullShape {
    float length;     // metres, stern at -length/2, bow at +length/2
    float halfWidth;  // metres at the widest
    float deck;       // deck height at the stern, metres above the waterline
    float keel;       // keel depth, metres (negative: under water)
    float sheer;      // how much the deck rises towards the bow, metres
    float bowStart;   // 0..1 along the length where the sides start to close to the bow
    Rgb topside, bottom, deckColour, transom;
};

struct HullSection {
    float z, w, deck, keel;
};

// Stations from stern to bow of a hull: where the sides start to close, the deck's sheer and
// the keel's rise towards the bow.
std::vector<HullSection> hullSections(const HullShape& s, int stations) {
    std::vector<HullSection> sec;
    for (int i = 0; i <= stations; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(stations);
        const float z = -s.length / 2 + t * s.length;
        float w = s.halfWidth;
        if (t > s.bowStart) {
            const float u = (t - s.bowStart) / (1 - s.bowStart);
            w = s.halfWidth * std::sqrt(std::max(0.0f, 1 - u * u));
        }
        // The stern is a touch narrower than midships.
        if (t < 0.15f) w *= 0.92f + 0.08f * t / 0.15f;
        const float deck = s.deck + s.sheer * t * t;
        const float keel = s.keel + (t > 0.6f ? (t - 0.6f) / 0.4f * (deck - s.keel) * 0.55f : 0);
        sec.push_back({z, w, deck, keel});
    }
    return sec;
}

constexpr float kRail = 0.22f;  // height of the low rail round a deck, metres

// A V-bottomed hull closing to a sharp bow: stations from stern to bow, each a five-point
// section (deck edge, chine, keel, chine, deck edge).
void hull(MeshBuilder& m, const HullShape& s, int stations = 10) {
    using Section = HullSection;
    const std::vector<Section> sec = hullSections(s, stations);
    auto pts = [](const Section& q) {
        const float chineY = q.keel + (q.deck - q.keel) * 0.45f;
        return std::vector<Vec3>{{-q.w, q.deck, q.z}, {-q.w * 0.86f, chineY, q.z}, {0, q.keel, q.z},
                                 {q.w * 0.86f, chineY, q.z}, {q.w, q.deck, q.z}};
    };
    for (size_t i = 0; i + 1 < sec.size(); ++i) {
        const auto a = pts(sec[i]), b = pts(sec[i + 1]);
        const float axisY = (sec[i].deck + sec[i].keel) / 2;
        for (int k = 0; k < 4; ++k) {
            const Vec3 mid = (a[k] + a[k + 1] + b[k] + b[k + 1]) * 0.25f;
            const Vec3 out = mid - Vec3{0, axisY, mid.z} + Vec3{0, 0, i + 2 == sec.size() ? 0.3f : 0.0f};
            const Rgb& col = (k == 0 || k == 3) ? s.topside : s.bottom;
            m.face({a[k], a[k + 1], b[k + 1], b[k]}, out, col);
        }
    }
    m.face(pts(sec.front()), {0, 0, -1}, s.transom);
    std::vector<Vec3> deck;
    for (const auto& q : sec) deck.push_back({-q.w, q.deck, q.z});
    for (auto it = sec.rbegin(); it != sec.rend(); ++it) deck.push_back({it->w, it->deck, it->z});
    m.face(deck, {0, 1, 0}, s.deckColour);

    // A low rail round the deck, seen from outside and from the deck.
    const float rail = kRail;
    for (size_t i = 0; i + 1 < sec.size(); ++i)
        for (float side : {-1.0f, 1.0f}) {
            const Vec3 p0{side * sec[i].w, sec[i].deck, sec[i].z}, p1{side * sec[i + 1].w, sec[i + 1].deck, sec[i + 1].z};
            const Vec3 q0 = p0 + Vec3{0, rail, 0}, q1 = p1 + Vec3{0, rail, 0};
            m.face({p0, p1, q1, q0}, {side, 0, 0}, s.topside);
            m.face({p0, p1, q1, q0}, {-side, 0.2f, 0}, shade(s.topside, 0.85f));
        }
}

// ---- 2. The player's boats -------------------------------------------------------------------
// All three share one size class (7 m, deck at 0.5 m) so the rig and the zones fit each of them.

// The deck's outline at the top of its rail, for the mask that keeps the sea from being drawn
// across the deck (materials/deck_mask.mat). Its colour is never seen.
MeshBuilder deckMask(const HullShape& s, int stations = 10) {
    MeshBuilder m;
    const std::vector<HullSection> sec = hullSections(s, stations);
    std::vector<Vec3> lid;
    for (const auto& q : sec) lid.push_back({-q.w, q.deck + kRail, q.z});
    for (auto it = sec.rbegin(); it != sec.rend(); ++it) lid.push_back({it->w, it->deck + kRail, it->z});
    m.face(lid, {0, 1, 0}, kBlack);
    return m;
}

const HullShape kFishingHull{7.0f, 1.3f, 0.5f, -0.5f, 0.35f, 0.5f, kWhite, kRed, kWood, kBlue};
// A yellow deck as well as yellow sides: from the chase camera above and behind, the deck is most
// of what the player sees of the speedboat.
const HullShape kSpeedHull{7.0f, 1.25f, 0.45f, -0.4f, 0.25f, 0.35f, kYellow, kBlack, shade(kYellow, 0.92f), kBlack};
constexpr int kSpeedStations = 12;
const HullShape kTrawlerHull{7.0f, 1.35f, 0.6f, -0.6f, 0.45f, 0.55f, kGreen, kRed, kWood, kGreen};

MeshBuilder fishingBoat() {
    MeshBuilder m;
    hull(m, kFishingHull);
    // Waterline stripe.
    m.box({0, 0.02f, -0.6f}, {2.62f, 0.1f, 5.4f}, kBlue);
    // Cabin on the fore deck: white walls, blue windows, an orange roof.
    m.frustumBox({0, 1.25f, 1.65f}, {2.0f, 1.5f, 1.8f}, 0.92f, kWhite);
    m.frustumBox({0, 2.1f, 1.65f}, {2.3f, 0.2f, 2.1f}, 0.9f, kOrange);
    m.box({0, 1.45f, 0.74f}, {1.6f, 0.55f, 0.04f}, kGlass);
    m.box({1.0f, 1.45f, 1.65f}, {0.04f, 0.5f, 1.2f}, kGlass);
    m.box({-1.0f, 1.45f, 1.65f}, {0.04f, 0.5f, 1.2f}, kGlass);
    // Mast with a lamp and an antenna.
    m.cylinder({0, 2.2f, 1.9f}, 0.05f, 0.04f, 1.5f, 6, kSteel, kSteel);
    m.ellipsoid({0, 3.75f, 1.9f}, {0.1f, 0.1f, 0.1f}, 3, 6, kYellow);
    // Life ring on the cabin's back wall, fish boxes on the aft deck.
    m.pushTransform(rotX(90), {0.55f, 1.2f, 0.72f});
    m.torus({0, 0, 0}, 0.22f, 0.06f, 10, 5, kOrange);
    m.popTransform();
    m.box({-0.8f, 0.7f, -2.6f}, {0.7f, 0.4f, 0.5f}, kBlue);
    m.box({-0.8f, 1.05f, -2.6f}, {0.6f, 0.3f, 0.45f}, kYellow);
    m.jitter(101, 0.06f);
    return m;
}

MeshBuilder speedBoat() {
    MeshBuilder m;
    hull(m, kSpeedHull, kSpeedStations);
    m.box({0, 0.05f, -0.4f}, {2.52f, 0.12f, 5.8f}, kRed);
    // Console and a raked windscreen.
    m.frustumBox({0, 0.85f, 0.9f}, {1.4f, 0.7f, 1.0f}, 0.8f, kWhite);
    m.pushTransform(rotX(-35), {0, 1.3f, 1.35f});
    m.box({0, 0, 0}, {1.8f, 0.5f, 0.04f}, kGlass);
    m.popTransform();
    // Outboard engines at the transom.
    for (float x : {-0.45f, 0.45f}) {
        m.frustumBox({x, 0.55f, -3.75f}, {0.38f, 0.6f, 0.5f}, 0.85f, kBlack);
        m.box({x, 0.05f, -3.8f}, {0.12f, 0.6f, 0.16f}, kSteel);
    }
    // Racing stripes on the fore deck.
    m.box({-0.3f, 0.6f, 2.3f}, {0.18f, 0.04f, 1.6f}, kRed);
    m.box({0.3f, 0.6f, 2.3f}, {0.18f, 0.04f, 1.6f}, kRed);
    m.jitter(202, 0.05f);
    return m;
}

MeshBuilder trawler() {
    MeshBuilder m;
    hull(m, kTrawlerHull);
    m.box({0, 0.05f, -0.5f}, {2.72f, 0.12f, 5.4f}, kWhite);
    // Tall wheelhouse with a red funnel.
    m.frustumBox({0, 1.55f, 1.9f}, {1.9f, 1.9f, 1.6f}, 0.95f, kWhite);
    m.frustumBox({0, 2.6f, 1.9f}, {2.1f, 0.22f, 1.8f}, 0.9f, kNavy);
    m.box({0, 1.95f, 1.08f}, {1.5f, 0.5f, 0.04f}, kGlass);
    m.cylinder({0.5f, 2.7f, 2.3f}, 0.18f, 0.16f, 0.8f, 8, kRed, kBlack);
    // An A-frame at the stern and net floats.
    for (float x : {-1.1f, 1.1f}) {
        m.pushTransform(rotZ(x > 0 ? 12.0f : -12.0f), {x, 0.6f, -3.0f});
        m.cylinder({0, 0, 0}, 0.07f, 0.07f, 2.4f, 6, kOrange, kOrange);
        m.popTransform();
    }
    m.box({0, 2.95f, -3.0f}, {2.7f, 0.14f, 0.14f}, kOrange);
    for (int i = 0; i < 4; ++i)
        m.ellipsoid({-0.9f + 0.6f * static_cast<float>(i), 0.8f, -2.2f}, {0.16f, 0.16f, 0.16f}, 3, 6, kYellow);
    m.jitter(303, 0.06f);
    return m;
}

// ---- 3. The fisherman and his tackle ---------------------------------------------------------
// Body parts are separate models on child objects so the clips can swing the arms and nod the
// head; each has its pivot at its joint.

MeshBuilder fishermanBody() {
    MeshBuilder m;
    // Boots, legs in blue overalls, a yellow oilskin jacket.
    for (float x : {-0.13f, 0.13f}) {
        m.box({x, 0.07f, 0.04f}, {0.18f, 0.14f, 0.3f}, kBlack);
        m.frustumBox({x, 0.45f, 0}, {0.2f, 0.62f, 0.22f}, 0.9f, kNavy);
    }
    m.frustumBox({0, 0.8f, 0}, {0.5f, 0.2f, 0.3f}, 1.0f, kNavy);
    m.frustumBox({0, 1.15f, 0}, {0.56f, 0.55f, 0.34f}, 0.85f, kYellow);
    m.box({0, 1.1f, 0.175f}, {0.3f, 0.3f, 0.02f}, kOrange);
    m.jitter(401, 0.04f);
    return m;
}

MeshBuilder fishermanHead() {
    MeshBuilder m;
    m.cylinder({0, 0, 0}, 0.07f, 0.07f, 0.08f, 6, kSkin, kSkin);
    m.ellipsoid({0, 0.19f, 0}, {0.14f, 0.15f, 0.14f}, 4, 8, kSkin);
    // Beard, nose, eyes.
    m.ellipsoid({0, 0.11f, 0.08f}, {0.11f, 0.07f, 0.07f}, 3, 6, kWhite);
    m.box({0, 0.19f, 0.145f}, {0.04f, 0.05f, 0.04f}, shade(kSkin, 0.9f));
    for (float x : {-0.05f, 0.05f}) m.box({x, 0.23f, 0.13f}, {0.03f, 0.03f, 0.02f}, kBlack);
    // Sou'wester hat: wide brim and crown.
    m.cylinder({0, 0.27f, -0.01f}, 0.24f, 0.2f, 0.04f, 10, kYellow, kYellow);
    m.cylinder({0, 0.3f, -0.01f}, 0.14f, 0.1f, 0.14f, 8, kYellow, kYellow);
    return m;
}

MeshBuilder fishermanArm() {
    MeshBuilder m;
    // Hangs down from the shoulder (the pivot) along -y.
    m.frustumBox({0, -0.27f, 0}, {0.14f, 0.54f, 0.14f}, 1.15f, kYellow);
    m.ellipsoid({0, -0.6f, 0}, {0.07f, 0.08f, 0.07f}, 3, 6, kSkin);
    return m;
}

// The rod from its grip (the pivot) up and out to the tip at (0, 1.8, 2.6), where the wire hangs.
MeshBuilder rod() {
    MeshBuilder m;
    const Vec3 tip{0, 1.8f, 2.6f};
    const Vec3 dir = normalise(tip);
    const float len = length(tip);
    // Rotation taking +y onto the rod's direction: a pitch about x.
    const float pitch = std::atan2(dir.z, dir.y) * 180 / kPi;
    m.pushTransform(rotX(pitch), {0, 0, 0});
    m.cylinder({0, -0.25f, 0}, 0.035f, 0.03f, 0.45f, 6, kBlack, kBlack);     // cork and grip
    m.cylinder({0, 0.2f, 0}, 0.022f, 0.006f, len - 0.2f, 5, kRed, kRed);    // blank
    for (int i = 1; i <= 4; ++i)                                             // line guides
        m.box({0, 0.2f + (len - 0.3f) * static_cast<float>(i) / 5, -0.03f}, {0.02f, 0.02f, 0.05f}, kSteel);
    m.popTransform();
    // The reel under the grip.
    m.pushTransform(rotX(pitch), {0, 0, 0});
    m.pushTransform(rotZ(90), {0, 0.05f, -0.07f});
    m.cylinder({-0.05f, 0, 0}, 0.06f, 0.06f, 0.1f, 8, kSteel, kBlue);
    m.popTransform();
    m.popTransform();
    return m;
}

// The line: 5 m from the rod tip down along -y, so its y scale 0.3..0.9 makes 1.5..4.5 m.
MeshBuilder wire() {
    MeshBuilder m;
    m.cylinder({0, -5.0f, 0}, 0.012f, 0.012f, 5.0f, 4, {0.92f, 0.92f, 0.95f}, {0.92f, 0.92f, 0.95f});
    return m;
}

// Float, sinker and hook; the pivot is where the line ends.
MeshBuilder hook() {
    MeshBuilder m;
    m.ellipsoid({0, 0.35f, 0}, {0.09f, 0.09f, 0.09f}, 4, 8, kRed);
    m.ellipsoid({0, 0.43f, 0}, {0.07f, 0.04f, 0.07f}, 2, 8, kWhite);
    m.ellipsoid({0, 0.05f, 0}, {0.04f, 0.05f, 0.04f}, 3, 6, kSteel);
    m.cylinder({0, -0.2f, 0}, 0.012f, 0.012f, 0.2f, 4, kSteel, kSteel);
    m.pushTransform(rotX(90), {0, -0.2f, 0.05f});
    m.torus({0, 0, 0}, 0.05f, 0.012f, 8, 3, kSteel);
    m.popTransform();
    return m;
}

// ---- 4. Fish and the dolphin -----------------------------------------------------------------
// Bodies are lofts along +z (the way they swim), with fins as double-sided triangles.

void fin(MeshBuilder& m, const Vec3& a, const Vec3& b, const Vec3& c, const Rgb& colour) {
    const Vec3 n = cross(b - a, c - a);
    m.tri(a, b, c, n, colour);
    m.tri(a, b, c, n * -1.0f, shade(colour, 0.85f));
}

MeshBuilder fish(float len, Rgb back, Rgb belly, Rgb fins, bool stripes, unsigned seed) {
    MeshBuilder m;
    const float L = len;
    std::vector<MeshBuilder::Station> st = {
        {-0.5f * L, 0, 0.0f, 0.0f, back, belly},       {-0.42f * L, 0, 0.03f * L, 0.05f * L, back, belly},
        {-0.2f * L, 0, 0.09f * L, 0.16f * L, back, belly}, {0.05f * L, 0.01f * L, 0.12f * L, 0.21f * L, back, belly},
        {0.28f * L, 0.01f * L, 0.1f * L, 0.16f * L, back, belly}, {0.45f * L, 0, 0.0f, 0.0f, back, belly}};
    if (stripes) {
        st[2].top = kWhite;
        st[3].top = back;
        st[4].top = kWhite;
    }
    m.loft(st, 8);
    // Tail fin, dorsal fin, pectoral fins.
    fin(m, {0, 0, -0.44f * L}, {0, 0.2f * L, -0.66f * L}, {0, -0.2f * L, -0.66f * L}, fins);
    fin(m, {0, 0.2f * L, 0.12f * L}, {0, 0.3f * L, -0.1f * L}, {0, 0.15f * L, -0.22f * L}, fins);
    fin(m, {0.1f * L, -0.05f * L, 0.15f * L}, {0.22f * L, -0.1f * L, 0.0f}, {0.1f * L, -0.08f * L, 0.02f * L}, fins);
    fin(m, {-0.1f * L, -0.05f * L, 0.15f * L}, {-0.22f * L, -0.1f * L, 0.0f}, {-0.1f * L, -0.08f * L, 0.02f * L}, fins);
    // Eyes.
    for (float x : {-1.0f, 1.0f}) {
        m.ellipsoid({x * 0.085f * L, 0.04f * L, 0.3f * L}, {0.025f * L, 0.025f * L, 0.025f * L}, 2, 5, kWhite);
        m.ellipsoid({x * 0.1f * L, 0.04f * L, 0.31f * L}, {0.012f * L, 0.012f * L, 0.012f * L}, 2, 4, kBlack);
    }
    m.jitter(seed, 0.05f);
    return m;
}

// The dolphin is the hazard the player steers round, so it is painted to read on blue water: a
// coral back and a tall red-coral fin that cuts through the waves, over a pale belly. The body rides
// high, its back half a metre over the sea's level where it swims (y 0), as a dolphin breaking the
// surface.
MeshBuilder dolphin() {
    MeshBuilder m;
    const Rgb back{0.98f, 0.46f, 0.42f}, belly{1.0f, 0.9f, 0.86f}, finColour{0.95f, 0.2f, 0.16f};
    m.pushTransform(rotX(0), {0, 0.25f, 0});
    m.loft({{-1.2f, 0.05f, 0.0f, 0.0f, back, belly},
            {-1.0f, 0.05f, 0.07f, 0.06f, back, belly},
            {-0.5f, 0.02f, 0.2f, 0.22f, back, belly},
            {0.1f, 0, 0.3f, 0.32f, back, belly},
            {0.6f, 0.02f, 0.26f, 0.27f, back, belly},
            {0.9f, 0.0f, 0.16f, 0.16f, back, belly},
            {1.0f, -0.05f, 0.08f, 0.07f, back, belly},  // the beak
            {1.25f, -0.07f, 0.05f, 0.04f, back, belly},
            {1.3f, -0.07f, 0.0f, 0.0f, back, belly}},
           10);
    // The dorsal fin, swept back, its tip over a metre above the water.
    fin(m, {0, 0.28f, 0.3f}, {0, 0.95f, -0.3f}, {0, 0.27f, -0.42f}, finColour);
    fin(m, {0.24f, -0.12f, 0.45f}, {0.55f, -0.3f, 0.15f}, {0.22f, -0.16f, 0.2f}, back);
    fin(m, {-0.24f, -0.12f, 0.45f}, {-0.55f, -0.3f, 0.15f}, {-0.22f, -0.16f, 0.2f}, back);
    // Flukes spread flat at the tail.
    fin(m, {0, 0.05f, -1.15f}, {0.42f, 0.08f, -1.45f}, {0.12f, 0.05f, -1.35f}, finColour);
    fin(m, {0, 0.05f, -1.15f}, {-0.42f, 0.08f, -1.45f}, {-0.12f, 0.05f, -1.35f}, finColour);
    for (float x : {-1.0f, 1.0f}) m.ellipsoid({x * 0.15f, 0.05f, 0.85f}, {0.03f, 0.03f, 0.03f}, 2, 5, kBlack);
    m.popTransform();
    m.jitter(501, 0.04f);
    return m;
}

// ---- 5. Rocks, land and props ----------------------------------------------------------------

// A lumpy boulder: a low-poly sphere pushed in and out by noise, mossy on top, wet and dark at
// the foot.
MeshBuilder rock(unsigned seed, Vec3 radii, int rings, int segments) {
    MeshBuilder m;
    const Noise noise(seed);
    auto at = [&](int r, int s) {
        const float phi = kPi * static_cast<float>(r) / static_cast<float>(rings);
        const float th = 2 * kPi * static_cast<float>(s % segments) / static_cast<float>(segments);
        const Vec3 d{std::sin(phi) * std::sin(th), std::cos(phi), std::sin(phi) * std::cos(th)};
        const float bump = 0.75f + 0.5f * noise.fbm(d.x * 1.7f + 3, d.y * 1.7f + 5, d.z * 1.7f + 7, 3);
        Vec3 p = mul(d, radii) * bump;
        p.y = std::max(p.y, -radii.y * 0.5f);  // a flat-ish foot under the water
        return p;
    };
    const Rgb stone{0.55f, 0.52f, 0.5f}, moss{0.42f, 0.6f, 0.3f}, wet{0.32f, 0.3f, 0.32f};
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const Vec3 a = at(r, s), b = at(r, s + 1), d = at(r + 1, s), e = at(r + 1, s + 1);
            const Vec3 mid = (a + b + d + e) * 0.25f;
            const Rgb col = mid.y > radii.y * 0.55f ? moss : mid.y < radii.y * 0.1f ? wet : stone;
            if (r == 0) m.tri(a, d, e, mid, col);
            else if (r == rings - 1) m.tri(a, b, d, mid, col);
            else m.face({a, b, e, d}, mid, col);
        }
    m.jitter(seed, 0.12f);
    return m;
}

// A small sandy island with grass, two palms and a jetty out to the south (-z) side.
MeshBuilder island() {
    MeshBuilder m;
    const Rgb sand{0.95f, 0.86f, 0.6f}, grass{0.35f, 0.72f, 0.3f};
    m.cylinder({0, -1.5f, 0}, 16, 12, 2.1f, 14, sand, sand);
    m.cylinder({0, 0.6f, 1}, 10, 6, 1.4f, 12, grass, grass);
    m.cylinder({1, 2.0f, 2}, 5, 2.5f, 1.2f, 9, shade(grass, 0.9f), shade(grass, 1.05f));
    for (const Vec3& base : {Vec3{-4, 1.6f, -2}, Vec3{3.5f, 2.4f, 3.5f}}) {
        m.pushTransform(rotZ(base.x > 0 ? -8.0f : 10.0f), base);
        m.cylinder({0, 0, 0}, 0.35f, 0.22f, 6.0f, 6, kDarkWood, kDarkWood);
        for (int i = 0; i < 6; ++i) {
            m.pushTransform(rotY(60.0f * static_cast<float>(i)) * rotX(-70), {0, 6.0f, 0});
            m.frustumBox({0, 1.4f, 0}, {0.9f, 2.8f, 0.08f}, 0.2f, kGreen);
            m.popTransform();
        }
        m.popTransform();
    }
    // Jetty planks on posts.
    for (int i = 0; i < 6; ++i) {
        const float z = -11.5f - 1.6f * static_cast<float>(i);
        m.box({0, 0.75f, z}, {2.4f, 0.15f, 1.5f}, i % 2 ? kWood : shade(kWood, 0.9f));
        for (float x : {-1.1f, 1.1f}) m.cylinder({x, -1.2f, z}, 0.12f, 0.12f, 2.0f, 6, kDarkWood, kDarkWood);
    }
    m.jitter(601, 0.06f);
    return m;
}

// A sandbank that stays under water: a wide, low mound of wet sand whose crest lies 1.2 m below
// the surface, for the shallows round the islands.
MeshBuilder shoal() {
    MeshBuilder m;
    const Rgb wetSand{0.78f, 0.7f, 0.5f}, crest{0.88f, 0.8f, 0.58f};
    m.cylinder({0, -7.0f, 0}, 34, 26, 3.0f, 20, shade(wetSand, 0.85f), wetSand);
    m.cylinder({0, -4.0f, 0}, 26, 14, 2.8f, 18, wetSand, crest);
    m.jitter(602, 0.15f);
    return m;
}

MeshBuilder crate() {
    MeshBuilder m;
    m.box({0, 0, 0}, {0.8f, 0.8f, 0.8f}, kWood);
    for (float y : {-0.3f, 0.3f}) m.box({0, y, 0}, {0.84f, 0.12f, 0.84f}, kDarkWood);
    m.jitter(701, 0.08f);
    return m;
}

MeshBuilder barrel() {
    MeshBuilder m;
    m.cylinder({0, -0.5f, 0}, 0.36f, 0.4f, 0.5f, 10, kBlue, kSteel);
    m.cylinder({0, 0.0f, 0}, 0.4f, 0.36f, 0.5f, 10, kBlue, kSteel);
    for (float y : {-0.3f, 0.25f}) m.cylinder({0, y, 0}, 0.41f, 0.41f, 0.06f, 10, kSteel, kSteel);
    m.jitter(702, 0.05f);
    return m;
}

// A small old fishing boat that drifts about: blue wooden hull, a tiny wheelhouse and a flag.
MeshBuilder fisherBoat() {
    MeshBuilder m;
    hull(m, {5.0f, 1.0f, 0.4f, -0.45f, 0.3f, 0.5f, kBlue, kWhite, kWood, kBlue}, 8);
    m.frustumBox({0, 1.0f, -0.6f}, {1.2f, 1.1f, 1.1f}, 0.9f, kWhite);
    m.frustumBox({0, 1.62f, -0.6f}, {1.4f, 0.14f, 1.3f}, 0.85f, kRed);
    m.box({0, 1.15f, -0.04f}, {0.8f, 0.4f, 0.04f}, kGlass);
    m.cylinder({0, 0.4f, 1.1f}, 0.05f, 0.04f, 3.0f, 6, kDarkWood, kDarkWood);
    m.box({0.3f, 3.1f, 1.1f}, {0.55f, 0.35f, 0.02f}, kYellow);
    for (int i = 0; i < 3; ++i) m.ellipsoid({-0.6f + 0.6f * static_cast<float>(i), 0.55f, -2.0f}, {0.14f, 0.14f, 0.14f}, 3, 6, kOrange);
    m.jitter(801, 0.07f);
    return m;
}

// ---- 6. Markers ------------------------------------------------------------------------------

// The fishing spot on the sea: a floating ring of red and white floats, 10 m across.
MeshBuilder markerRing() {
    MeshBuilder m;
    const int n = 16;
    for (int i = 0; i < n; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / n;
        m.ellipsoid({5.0f * std::sin(a), 0.1f, 5.0f * std::cos(a)}, {0.35f, 0.3f, 0.35f}, 3, 6, i % 2 ? kWhite : kRed);
    }
    m.torus({0, 0.1f, 0}, 5.0f, 0.06f, 32, 3, kYellow);
    // Four tall buoys with flags round the ring.
    for (int i = 0; i < 4; ++i) {
        const float a = kPi / 4 + kPi / 2 * static_cast<float>(i);
        const Vec3 p{5.0f * std::sin(a), 0, 5.0f * std::cos(a)};
        m.cylinder(p + Vec3{0, -0.3f, 0}, 0.4f, 0.25f, 1.0f, 8, kOrange, kOrange);
        m.cylinder(p + Vec3{0, 0.7f, 0}, 0.04f, 0.04f, 1.6f, 5, kSteel, kSteel);
        m.box(p + Vec3{0.25f, 2.1f, 0}, {0.5f, 0.35f, 0.02f}, kYellow);
    }
    return m;
}

// The neon beacon that lights up over the spot once the school has gathered there: stacked
// rings rising into a beam. Its material draws it unlit in one bright colour.
MeshBuilder neonBeacon() {
    MeshBuilder m;
    for (int i = 0; i < 5; ++i) {
        const float y = 0.4f + 1.4f * static_cast<float>(i);
        const float r = 5.0f - 0.7f * static_cast<float>(i);
        m.torus({0, y, 0}, r, 0.09f, 28, 4, i % 2 ? Rgb{1.0f, 0.25f, 0.85f} : Rgb{0.2f, 1.0f, 0.95f});
    }
    m.cylinder({0, 0, 0}, 0.25f, 0.08f, 9.0f, 8, {0.6f, 1.0f, 1.0f}, {1, 1, 1});
    return m;
}

// A fat chevron arrow pointing along +z, for the guide above the boat.
MeshBuilder guideArrow() {
    MeshBuilder m;
    const Rgb top{0.3f, 1.0f, 0.3f}, side{0.1f, 0.65f, 0.15f};
    const float h = 0.18f;
    const std::vector<Vec3> outline = {{-0.28f, 0, -0.9f}, {0.28f, 0, -0.9f}, {0.28f, 0, 0.05f}, {0.65f, 0, 0.05f},
                                       {0, 0, 0.9f},       {-0.65f, 0, 0.05f}, {-0.28f, 0, 0.05f}};
    // Shaft and head as two convex pieces.
    auto slab = [&](const std::vector<Vec3>& pts) {
        std::vector<Vec3> lo, hi;
        for (const Vec3& p : pts) {
            lo.push_back(p + Vec3{0, -h / 2, 0});
            hi.push_back(p + Vec3{0, h / 2, 0});
        }
        m.face(hi, {0, 1, 0}, top);
        m.face(lo, {0, -1, 0}, side);
        Vec3 c{0, 0, 0};
        for (const Vec3& p : pts) c = c + p * (1.0f / static_cast<float>(pts.size()));
        for (size_t i = 0; i < pts.size(); ++i) {
            const size_t j = (i + 1) % pts.size();
            Vec3 out = (pts[i] + pts[j]) * 0.5f - c;
            m.face({lo[i], lo[j], hi[j], hi[i]}, out, side);
        }
    };
    slab({outline[0], outline[1], outline[2], outline[6]});
    slab({outline[3], outline[4], outline[5]});
    return m;
}

// A destination buoy: a big striped pillar with a light, for the harbour levels.
MeshBuilder destinationBuoy() {
    MeshBuilder m;
    m.cylinder({0, -0.6f, 0}, 1.2f, 1.0f, 1.2f, 10, kRed, kRed);
    m.cylinder({0, 0.6f, 0}, 0.5f, 0.4f, 1.4f, 8, kWhite, kWhite);
    m.cylinder({0, 2.0f, 0}, 0.4f, 0.3f, 1.2f, 8, kRed, kRed);
    m.ellipsoid({0, 3.4f, 0}, {0.3f, 0.3f, 0.3f}, 3, 8, kYellow);
    return m;
}

}  // namespace

// ---- 7. The list -------------------------------------------------------------------------------

std::vector<Model> allModels() {
    std::vector<Model> models = {
        {"boat_fishing", "fishing boat with a cabin (player, vehicle 0)", fishingBoat},
        {"boat_speed", "speedboat (player, vehicle 1)", speedBoat},
        {"boat_trawler", "trawler (player, vehicle 2)", trawler},
        {"boat_fishing_deck_mask", "deck outline of boat_fishing at its rail, for the sea's mask", [] { return deckMask(kFishingHull); }},
        {"boat_speed_deck_mask", "deck outline of boat_speed at its rail, for the sea's mask", [] { return deckMask(kSpeedHull, kSpeedStations); }},
        {"boat_trawler_deck_mask", "deck outline of boat_trawler at its rail, for the sea's mask", [] { return deckMask(kTrawlerHull); }},
        {"fisherman_body", "fisherman: legs and jacket, pivot at the feet", fishermanBody},
        {"fisherman_head", "fisherman: head and hat, pivot at the neck", fishermanHead},
        {"fisherman_arm", "fisherman: an arm, pivot at the shoulder", fishermanArm},
        {"rod", "fishing rod, pivot at the grip, tip at (0, 1.8, 2.6)", rod},
        {"wire", "fishing line, 5 m down from the rod tip", wire},
        {"hook", "float, sinker and hook, pivot at the line's end", hook},
        {"fish_snapper", "snapper, 0.6 m", [] { return fish(0.6f, {0.95f, 0.3f, 0.25f}, {1.0f, 0.8f, 0.7f}, kOrange, false, 901); }},
        {"fish_tuna", "tuna, 0.8 m", [] { return fish(0.8f, {0.15f, 0.3f, 0.65f}, {0.85f, 0.88f, 0.92f}, kYellow, false, 902); }},
        {"fish_parrot", "parrotfish, 0.5 m", [] { return fish(0.5f, {0.2f, 0.75f, 0.55f}, {1.0f, 0.9f, 0.3f}, {1.0f, 0.4f, 0.7f}, true, 903); }},
        {"dolphin", "dolphin, 2.5 m, coral, fin 1 m over the water", dolphin},
        {"rock_a", "rock, round, about 3 m", [] { return rock(1001, {1.6f, 1.5f, 1.5f}, 5, 8); }},
        {"rock_b", "rock, long, about 5 m", [] { return rock(1002, {2.6f, 1.3f, 1.4f}, 5, 9); }},
        {"rock_c", "rock, tall stack, about 4 m high", [] { return rock(1003, {1.3f, 2.2f, 1.2f}, 6, 7); }},
        {"island", "island with palms and a jetty", island},
        {"shoal", "sandbank under water, 68 m across, crest 1.2 m down", shoal},
        {"crate", "floating crate, 0.8 m", crate},
        {"barrel", "floating barrel, 1 m", barrel},
        {"fisher_boat", "drifting fishing boat, 5 m", fisherBoat},
        {"marker_ring", "fishing-spot ring of floats, 10 m across", markerRing},
        {"neon_beacon", "neon beacon over the fishing spot (unlit colours)", neonBeacon},
        {"guide_arrow", "guide arrow pointing along +z", guideArrow},
        {"destination_buoy", "destination buoy", destinationBuoy},
    };
    for (Model& m : harbourModels()) models.push_back(std::move(m));
    for (Model& m : shoreModels()) models.push_back(std::move(m));
    return models;
}

}  // namespace meshgen
