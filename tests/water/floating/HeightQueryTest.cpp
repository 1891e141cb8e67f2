/*
 * Runs the module's height query on the CPU, without a GL context, against a small sea built
 * afresh for each case. A world is set up, frames are run so that surface and module are ready,
 * and then a point is asked about, either for the whole array or for one value by name. The array
 * holds, in order: height, surface level, base level, depth, over water, at surface, direction,
 * speed, relative wave height and transition depth. It is one array shared by all queries, so a
 * value that must outlive the next query is copied out first.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "tests/water/floating/HeightQueryWorld.h"

namespace water::test {

// Two ways to a flat sea: the high tier numbers 4 and 5 with surface type 1, and type 2 on tier 0.
// In both the height is 0, so the surface level equals the base level, here the mesh at 2.5 m.
TEST(HeightQueryTest, OnThePhoneTiersAndFlatPlanesTheSurfaceIsTheMesh) {
    struct Row { int tier; int type; };
    for (const Row r : {Row{5, 1}, Row{4, 1}, Row{0, 2}}) {
        SeaOptions o;
        o.tier = r.tier;
        o.level = 2.5f;
        HeightQueryWorld sea(o);
        // Replaces the type 1 the world's constructor sets, before the first frame runs.
        sea.surface->typeIndex = r.type;
        sea.settle();
        const std::vector<float>& h = sea.module->UndaliaGetHeightAll({3, 1, 4});
        EXPECT_EQ(h[0], 0.0f) << "tier " << r.tier << " type " << r.type;
        EXPECT_NEAR(h[1], 2.5f, 1e-3);
        EXPECT_EQ(h[1], h[2]);
        EXPECT_EQ(h[4], 1.0f);
        EXPECT_EQ(h[8], 0.0f);
    }
}

TEST(HeightQueryTest, DepthAndTheSurfaceBandOfAPointBelowTheSurface) {
    SeaOptions o;
    o.tier = 5;
    HeightQueryWorld sea(o);
    sea.settle();
    // The ray starts 5000 m up, so the surface is known to the float resolution there (0.5 mm).
    struct Row { float y; float depth; float atSurface; };
    // Depth is surface level minus the point's y, so positive below water: 0 − (−0.2) = 0.2. The
    // rows bracket the band's edges: its lower one lies between 0.2 and 0.25 m down, its upper one
    // between 0.1 and 0.3 m up.
    for (const Row r : {Row{-0.2f, 0.2f, 1}, Row{-0.25f, 0.25f, 0}, Row{0.1f, -0.1f, 1}, Row{0.3f, -0.3f, 0},
                        Row{-3.0f, 3.0f, 0}}) {
        const std::vector<float>& h = sea.module->UndaliaGetHeightAll({10, r.y, -5});
        EXPECT_NEAR(h[3], r.depth, 1e-3) << r.y;
        EXPECT_EQ(h[5], r.atSurface) << r.y;
        EXPECT_EQ(sea.module->UndaliaGetHeight({10, r.y, -5}, "isAtSurface"), r.atSurface) << r.y;
    }
}

TEST(HeightQueryTest, DirectionAddsTheSurfaceTurnAndWrapsAt365) {
    struct Row { float flow; float yaw; float direction; };
    // Flow plus yaw: 350 + 20 = 370 comes back as 5, which is 365 less, while 300 + 64 = 364 is
    // left as it is.
    for (const Row r : {Row{350, 20, 5}, Row{10, 20, 30}, Row{90, 0, 90}, Row{300, 64, 364}}) {
        HeightQueryWorld sea;
        sea.settle();
        sea.surface->flow_dir_degrees = r.flow;
        sea.water->transform().setEulerAngles({0, r.yaw, 0});
        sea.frames(1);
        const std::vector<float>& h = sea.module->UndaliaGetHeightAll({0, 0, 0});
        EXPECT_NEAR(h[6], r.direction, 1e-3) << r.flow << " + " << r.yaw;
        EXPECT_NEAR(sea.module->UndaliaGetHeight({0, 0, 0}, "direction"), r.flow, 1e-4) << "no turn added";
    }
}

TEST(HeightQueryTest, EveryQueryFillsTheOneSharedArray) {
    HeightQueryWorld sea;
    sea.settle();
    const std::vector<float>& a = sea.module->UndaliaGetHeightAll({0, -4, 0});
    // Copied now, because a and b name the same array and the next query overwrites a[3].
    const float firstDepth = a[3];
    const std::vector<float>& b = sea.module->UndaliaGetHeightAll({0, 6, 0});
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(a.size(), 10u);
    // Both points share x and z and no frame runs between them, so the surface level s is the same
    // and cancels out: (s + 4) − (s − 6) = 10, whatever the wave there.
    EXPECT_NEAR(firstDepth - b[3], 10.0f, 1e-4) << "the second query's values";
    EXPECT_NEAR(b[7], sea.surface->foamSpeed, 1e-6);
    // Entry 8 is the height as a share of wave plus detail height, here 1.5 + 0.4 = 1.9 m.
    EXPECT_NEAR(b[8], b[0] / (sea.surface->waveHeight + sea.surface->detailHeight), 1e-6);
    EXPECT_NEAR(b[9], b[1] - (6.0f - sea.module->transition_offset * sea.module->underTrans), 1e-5);
}

TEST(HeightQueryTest, WavesLiftTheSurfaceAndMoveWithTime) {
    HeightQueryWorld sea;
    sea.settle();
    // The waves reach as high as the surface's deep and detail heights together, never below the mesh.
    const float top = (sea.surface->useDpWvHt + sea.surface->useDtHt) * sea.surface->projectHeight;
    // Twenty samples along z = 7, from x = −90 to 90.5 m, which stay inside the surface's ±100 m.
    float before[20];
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 20; ++i) {
        before[i] = sea.module->UndaliaGetHeight({-90.0f + 9.5f * static_cast<float>(i), 0, 7}, "height");
        lo = std::min(lo, before[i]);
        hi = std::max(hi, before[i]);
    }
    EXPECT_GE(lo, 0.0f);
    EXPECT_LE(hi, top + 1e-4f);
    EXPECT_GT(hi - lo, 0.1f * top) << "a wavy sea, not a flat one";
    sea.frames(120);
    int moved = 0;
    for (int i = 0; i < 20; ++i)
        if (std::fabs(sea.module->UndaliaGetHeight({-90.0f + 9.5f * static_cast<float>(i), 0, 7}, "height") - before[i]) > 1e-3f)
            ++moved;
    // Two seconds have passed. Only more than half the points need to have moved by over 1 mm, as
    // a point can happen to be back near its old height.
    EXPECT_GT(moved, 10) << "the waves scroll";
}

TEST(HeightQueryTest, AMissKeepsTheLastSurfacesFlowAndReportsNoWater) {
    HeightQueryWorld sea;
    sea.settle();
    // This reference stays bound to the shared array, so the miss below changes what h shows;
    // direction and speed are copied beforehand to compare with.
    const std::vector<float>& h = sea.module->UndaliaGetHeightAll({0, 0, 0});
    const float direction = h[6], speed = h[7];
    sea.module->UndaliaGetHeightAll({5000, 0, 5000});  // far beyond the 200 m surface
    EXPECT_EQ(h[4], 0.0f);
    EXPECT_EQ(h[0], -1.0f);
    // A miss gives −1 for both height and base level, and −2, their sum, for the surface level.
    EXPECT_EQ(h[1], -2.0f);
    EXPECT_EQ(h[2], -1.0f);
    EXPECT_EQ(h[6], direction);
    EXPECT_EQ(h[7], speed);
    EXPECT_EQ(sea.module->UndaliaGetHeight({5000, 0, 5000}, "isOverWater"), 0.0f);

    // Before any hit there is no surface: the flow entries stay as they were. The camera stands
    // off the water, so that the module's own camera refresh finds none either.
    HeightQueryWorld fresh;
    fresh.camera->object().transform().setPosition({5000, 30, 5000});
    fresh.settle();
    const std::vector<float>& f = fresh.module->UndaliaGetHeightAll({5000, 0, 5000});
    EXPECT_EQ(f[6], 0.0f);
    EXPECT_EQ(fresh.module->UndaliaGetHeight({5000, 0, 5000}, "speed"), 0.0f);
}

TEST(HeightQueryTest, WaterWithoutASurfaceAndASurfaceWithoutHeightsAreNoWaves) {
    HeightQueryWorld sea;
    // A collider on the water layer whose parent is no surface: not over water.
    eng::SceneObject* stray = sea.engine->createObject("stray water");
    // 500 m out, well past the sea's edge at 100 m, so that the slab is the only water collider at
    // that point.
    stray->transform().setPosition({500, 0, 0});
    eng::SceneObject* slab = sea.engine->createObject("slab", stray);
    slab->setLayer(kWaterLayer);
    slab->add<eng::BoxCollider>()->setSize({20, 1, 20});
    sea.settle();
    const std::vector<float>& h = sea.module->UndaliaGetHeightAll({500, 0, 0});
    EXPECT_EQ(h[4], 0.0f);
    EXPECT_EQ(sea.module->waveQuery.undaliaObject, nullptr);

    // The surface's material without "_Surface1": over water, height unknown (−1).
    sea.renderer->sharedMaterial()->removeProperty("_Surface1");
    sea.library->texHeight1 = nullptr;  // nothing puts it back
    const std::vector<float>& g = sea.module->UndaliaGetHeightAll({0, -1, 0});
    EXPECT_EQ(g[4], 1.0f);
    EXPECT_EQ(g[0], -1.0f);
    // The base level still comes from the mesh that was hit; only the height is unknown.
    EXPECT_NEAR(g[2], 0.0f, 1e-3);
}

TEST(HeightQueryTest, ASurfaceReplacedOnItsObjectIsTheOneAsked) {
    HeightQueryWorld sea;
    sea.settle();
    EXPECT_NEAR(sea.module->UndaliaGetHeight({0, 0, 0}, "direction"), 60.0f, 1e-4);
    // Asked to go: at once no surface, though the component is removed only at the frame's end.
    sea.engine->destroy(*sea.surface);
    EXPECT_EQ(sea.module->UndaliaGetHeightAll({0, 0, 0})[4], 0.0f);
    // The frame's end takes the old component off before a new one is added to the same object.
    sea.engine->frame(1.0f / 60.0f);
    UndaliaObject* next = sea.water->add<UndaliaObject>();
    next->typeIndex = 2;
    next->flow_dir_degrees = 135;
    EXPECT_EQ(sea.module->UndaliaGetHeightAll({0, 0, 0})[4], 1.0f);
    // The module must let go of the surface it remembered and find the new one, although the
    // object and its collider are unchanged.
    EXPECT_EQ(sea.module->waveQuery.undaliaObject, next);
    EXPECT_NEAR(sea.module->UndaliaGetHeight({0, 0, 0}, "direction"), 135.0f, 1e-4);
}

TEST(HeightQueryTest, ModesReadTheirEntry) {
    HeightQueryWorld sea;
    sea.settle();
    const eng::Vec3 p{12, -0.7f, 31};
    // A copy rather than a reference, since the queries in the loop below may refill the shared
    // array.
    const std::vector<float> all = sea.module->UndaliaGetHeightAll(p);
    struct Row { const char* mode; float want; };
    // "speed" and "direction" are compared with the surface's own fields, not with entries 7 and
    // 6, which hold the foam speed and the direction with the turn added. Names are
    // case-sensitive: "Height" is unknown and gives 0.
    const Row rows[] = {{"height", all[0]},       {"surfaceLevel", all[1]},
                        {"baseLevel", all[2]},    {"object depth", all[3]},
                        {"isOverWater", all[4]},  {"isAtSurface", all[5]},
                        {"wave height", all[8]},  {"transitionDepth", all[9]},
                        {"speed", sea.surface->setflowSpeed}, {"direction", sea.surface->flow_dir_degrees},
                        {"Height", 0},            {"", 0}};
    for (const Row& r : rows) EXPECT_FLOAT_EQ(sea.module->UndaliaGetHeight(p, r.mode), r.want) << r.mode;
}

TEST(HeightQueryTest, TheCameraRefreshFillsTheModulesCameraValues) {
    HeightQueryWorld sea;
    sea.camera->transform().setPosition({4, -3, 4});
    sea.camera->transform().setEulerAngles({-30, 0, 0});  // looking up at the surface, which so updates
    sea.frames(45);  // first refresh after 0.5 s
    const std::vector<float> want = sea.module->UndaliaGetHeightAll({4, -3, 4});
    // The module's values date from a refresh during the frames, while want is asked after them,
    // so the tolerance leaves room for the waves to have moved in between.
    EXPECT_NEAR(sea.module->currentSurfaceLevel, want[1], 0.05f);
    EXPECT_NEAR(sea.module->currentObjectDepth, want[3], 0.05f);
    // The camera is 3 m below the mesh and waves only raise the surface, so a depth near 0 would
    // mean that no refresh had happened.
    EXPECT_GT(sea.module->currentObjectDepth, 2.5f);
    EXPECT_EQ(sea.module->currentObjectIsOver, 1.0f);
    ASSERT_EQ(sea.module->heightValues.size(), 10u);
    // Another 0.2 s for the surface to take over the module's value, which is then compared with
    // the module and not with a new query.
    sea.frames(12);
    EXPECT_NEAR(sea.surface->currentWaterLevel, sea.module->currentObjectDepth, 1e-6) << "the surface copies it";
}

}  // namespace water::test
