// The water steps its tier down when frames keep running long, one rung per settled window, and
// only where frames are really drawn; a kept tier, a floor and the phone tiers stay put. At the
// basic tier the frame loses the reflection and the depth pre-pass. With no tier left to drop,
// the view's resolution steps down, to its own floor.

#include <gtest/gtest.h>

#include <cmath>

#include "tests/water/SeaWorld.h"
#include "water/WaterQuality.h"

namespace water::test {
namespace {

TEST(WaterQualityTest, LongFramesStepTheTierDownOneRungAtATime) {
    // Each step waits a second to settle and then two seconds of frames: steps land at 3 s, 6 s, 9 s.
    struct Row {
        const char* name;
        float frame;  // seconds a frame
        int tier;
        bool automatic;
        int lowest;
        float lowestScale;
        int expectTier;
        float expectScale;
        int expectSteps;
    };
    const Row rows[] = {
        {"pro at 30 fps", 1.0f / 30, 2, true, 0, 0.5f, 0, 0.8f, 2},
        {"pro DX11 at 30 fps", 1.0f / 30, 3, true, 0, 0.5f, 0, 1, 2},
        {"60 fps", 1.0f / 60, 2, true, 0, 0.5f, 2, 1, 0},
        {"a kept tier", 1.0f / 30, 2, false, 0, 0.5f, 2, 1, 0},
        {"a floor at pro", 1.0f / 30, 3, true, 2, 0.5f, 2, 0.8f, 2},
        {"the Android tier", 1.0f / 30, 5, true, 0, 0.5f, 5, 0.65f, 2},
        {"a resolution kept whole", 1.0f / 30, 5, true, 0, 1, 5, 1, 0},
        {"a resolution floor between rungs", 1.0f / 30, 5, true, 0, 0.7f, 5, 0.8f, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        SeaWorld sea(r.tier, true, 64, 48);
        if (!sea.rs) GTEST_SKIP() << sea.skipReason;
        auto* q = sea.module->object().add<WaterQuality>();
        q->automatic = r.automatic;
        q->lowestTier = r.lowest;
        q->lowestRenderScale = r.lowestScale;
        for (int i = 0; i < static_cast<int>(8.0f / r.frame); ++i) sea.frame(r.frame);
        EXPECT_EQ(sea.module->platformTierIndex, r.expectTier);
        EXPECT_FLOAT_EQ(sea.rs->settings().renderScale, r.expectScale);
        EXPECT_EQ(q->steps, r.expectSteps);
    }
}

TEST(WaterQualityTest, AWindowIsJudgedByItsMedianFrameNotByItsHitches) {
    // Fast frames with a half-second hitch every second run at 40 a second on average, but the
    // median frame is a sixtieth; steady frames at 50 a second are slow.
    struct Row { const char* name; bool hitches; float frame; int expectSteps; };
    for (const Row r : {Row{"hitches", true, 1.0f / 60, 0}, Row{"steady 50 fps", false, 1.0f / 50, 1}}) {
        SCOPED_TRACE(r.name);
        SeaWorld sea(2, true, 64, 48);
        if (!sea.rs) GTEST_SKIP() << sea.skipReason;
        auto* q = sea.module->object().add<WaterQuality>();
        for (int i = 0; i < 300; ++i) sea.frame(r.hitches && i % 60 == 59 ? 0.5f : r.frame);
        EXPECT_EQ(q->steps, r.expectSteps);
    }
}

TEST(WaterQualityTest, TheResolutionStepsEndAtTheirFloor) {
    struct Row { float scale, floor, expect; };
    const Row rows[] = {{1, 0.4f, 0.8f},    {0.8f, 0.4f, 0.65f}, {0.65f, 0.4f, 0.5f}, {0.5f, 0.4f, 0.4f},
                        {0.4f, 0.4f, 0.4f}, {0.5f, 0.5f, 0.5f},  {0.4f, 0.1f, 0.4f},  {0.8f, 0.7f, 0.8f},
                        {1, std::nanf(""), 1}};
    for (const Row& r : rows)
        EXPECT_FLOAT_EQ(WaterQuality::lowerRenderScale(r.scale, r.floor), r.expect) << r.scale << " over " << r.floor;
}

TEST(WaterQualityTest, TheBasicTierDrawsNoReflectionAndNoDepthPass) {
    SeaWorld sea(2, true, 64, 48);
    if (!sea.rs) GTEST_SKIP() << sea.skipReason;
    sea.module->object().add<WaterQuality>();
    sea.frames(60);  // the far mesh and the surface's own material are in place by then
    EXPECT_TRUE(sea.reflection->activeSelf());
    EXPECT_EQ(sea.rs->stats().passes, 3) << "reflection, depth and the picture";
    for (int i = 0; i < 120; ++i) sea.frame(1.0f / 30);
    ASSERT_EQ(sea.module->platformTierIndex, 0);
    EXPECT_FALSE(sea.reflection->activeSelf());
    EXPECT_EQ(sea.rs->stats().passes, 1);
}

TEST(WaterQualityTest, AHeadlessRunNeverSteps) {
    SeaWorld sea(2);  // the null renderer, as the headless runner has
    auto* q = sea.module->object().add<WaterQuality>();
    for (int i = 0; i < 300; ++i) sea.frame(1.0f / 20);
    EXPECT_EQ(sea.module->platformTierIndex, 2);
    EXPECT_EQ(q->steps, 0);
}

}  // namespace
}  // namespace water::test
