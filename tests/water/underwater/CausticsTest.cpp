// Caustics: the pool made at start, the grid layout around the tracked object, the image
// sequence, and each light's place, pulse and fade with distance from the camera.

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/render/Light.h"
#include "tests/water/underwater/UnderwaterWorld.h"
#include "water/fx_causticModule.h"
#include "water/fx_causticObject.h"

namespace water::test {
namespace {

// The scene places only the prefab; the effects object that the tests look up by name comes from
// it.
const char* const kCaustics = R"({"objects": [{"name": "Caustics", "prefab": "scenes/prefabs/caustics.json"}]})";

fx_causticModule* causticsOf(UnderwaterWorld& sea) { return sea.named("_caustic_effects")->get<fx_causticModule>(); }

// Measures the distance to the nearest multiple of the step and allows a millimetre. Working in
// metres keeps the tolerance the same for each step size; the step must not be zero.
bool onGrid(float v, float step) {
    const float k = v / step;
    return std::abs(k - std::round(k)) * step < 1e-3f;
}

TEST(CausticsTest, GridStepFollowsRangeAndPool) {
    struct Row {
        float range;
        int lights;
        float step;
    };
    // sqrt(range) x range / lights, never below a metre so that the cells advance.
    const Row rows[] = {{50, 25, 14.1421f}, {100, 25, 40}, {50, 1000, 1}, {50, 0, 1}, {0, 25, 1}, {-5, 25, 1}};
    // For 50 and 25 this is 7.0711 x 50 / 25 = 14.1421. With 1000 lights the result would be 0.354
    // and is raised to 1; zero lights and ranges of zero or less also give 1 and never reach a
    // division by zero or the root of a negative number.
    for (const Row& r : rows) EXPECT_NEAR(fx_causticModule::gridStep(r.range, r.lights), r.step, 1e-3f) << r.range << " " << r.lights;
    // A half goes to the even neighbour, so 2.5 gives 2 where std::round would give 3.
    EXPECT_EQ(fx_causticModule::roundHalfEven(2.5f), 2);
    EXPECT_EQ(fx_causticModule::roundHalfEven(-3.5f), -4);
    EXPECT_EQ(fx_causticModule::roundHalfEven(-3.54f), -4);
}

// The pool depends on the tier, on whether mobile tiers may show caustics, and on the number of
// lights asked for. Where no pool is made, the repeating update must not be scheduled either.
TEST(CausticsTest, ThePoolIsMadeByTierAndCount) {
    struct Row {
        const char* what;
        int tier;
        bool onMobile;
        int count;
        size_t pool;
        bool scheduled;
    };
    const Row rows[] = {
        {"pro tier", 2, false, 25, 25, true},
        {"phone tier", 5, false, 25, 0, false},
        {"phone tier with caustics allowed", 4, true, 25, 25, true},
        {"no lights asked for", 2, false, 0, 0, false},
    };
    for (const Row& r : rows) {
        UnderwaterWorld sea(kCaustics, r.tier);
        // These settings are read when the effect starts, so they have to be in place before the
        // first frame.
        sea.module->causticsOnMobile = r.onMobile;
        sea.module->causticObjectNum = r.count;
        sea.frame();
        fx_causticModule* fx = causticsOf(sea);
        EXPECT_EQ(fx->causticObjects.size(), r.pool) << r.what;
        EXPECT_EQ(fx->isCallPending("CausticEffectUpdate"), r.scheduled) << r.what;
        if (r.pool) {
            EXPECT_EQ(fx->maxCausticEffects, r.count) << r.what;
            EXPECT_NE(fx->causticObjectsFX[0].get(), nullptr) << r.what;
            // New lights wait far below the water until a layout gives them a cell, so they light
            // nothing before that.
            EXPECT_FLOAT_EQ(fx->causticObjects[0]->transform().position().y, -500) << r.what;
            EXPECT_TRUE(fx->causticObjects[0]->activeSelf()) << "the template is inactive, its copies are not";
        }
    }
}

// With the default range of 50 and 25 lights the step is about 14.14 metres. Cells close to the
// camera must each hold one light; farther out only the grid and the limits are checked, as the
// pool need not fill every cell there.
TEST(CausticsTest, TheFirstLayoutPutsTheLightsOnTheGridAroundTheCamera) {
    UnderwaterWorld sea(kCaustics);
    sea.camera->transform().setPosition({3, 5, -7});
    sea.seconds(0.5f);
    fx_causticModule* fx = causticsOf(sea);
    ASSERT_TRUE(fx->hasStarted);
    EXPECT_NEAR(fx->step, 14.1421f, 1e-3f);
    // The height 5 is dropped: the layout remembers the camera's place on the horizontal plane
    // only.
    EXPECT_EQ(fx->savedPosition, eng::Vec3(3, 0, -7));
    std::set<std::pair<long, long>> near;
    for (const auto& l : fx->causticObjects) {
        const eng::Vec3 p = l->transform().position();
        EXPECT_TRUE(onGrid(p.x, fx->step) && onGrid(p.z, fx->step)) << p.x << ", " << p.z;
        // Cells run from 50 before the camera to 50 past it, snapped to the grid.
        EXPECT_GE(p.x, 3 - 50 - fx->step / 2);
        EXPECT_LE(p.x, 3 + 50 + fx->step / 2);
        EXPECT_GE(p.z, -7 - 50 - fx->step / 2);
        EXPECT_LE(p.z, -7 + 50 + fx->step / 2);
        if (glm::distance(eng::Vec2(p.x, p.z), eng::Vec2(3, -7)) <= 25) {
            // Rounding to whole cell numbers makes two lights on one cell compare equal despite
            // float error in their positions; a second insert then fails.
            EXPECT_TRUE(near.insert({std::lround(p.x / fx->step), std::lround(p.z / fx->step)}).second) << "one light per cell";
        }
    }
    // Every cell within half the range of the camera holds a light.
    int cells = 0;
    // Four cells either way reach about 56 metres, well past the 32 that the farthest needed cell
    // can lie from the origin (7 + 25 along z).
    for (int i = -4; i <= 4; ++i)
        for (int j = -4; j <= 4; ++j)
            cells += glm::distance(eng::Vec2(i * fx->step, j * fx->step), eng::Vec2(3, -7)) <= 25 ? 1 : 0;
    EXPECT_EQ(static_cast<int>(near.size()), cells);
}

// Half the range, 25 metres, is the limit for staying put, and 25 itself still counts as inside.
// One light is placed exactly there and another half a metre beyond, and only the second may move.
TEST(CausticsTest, ALightWithinHalfTheRangeIsNeverMovedAgain) {
    UnderwaterWorld sea(kCaustics);
    sea.camera->transform().setPosition({0, 5, 0});
    sea.seconds(0.5f);
    fx_causticModule* fx = causticsOf(sea);
    ASSERT_GE(fx->causticObjects.size(), 2u);
    // The first light in the pool's order that stands beyond half the range is the one a layout
    // moves: it takes every free cell it meets until one is within half the range.
    eng::SceneObject* beyond = nullptr;
    // Takes the first light that was not chosen as the far one, wherever it stands, since it is
    // given its place by hand below.
    eng::SceneObject* at25 = nullptr;
    for (const auto& l : fx->causticObjects) {
        const eng::Vec3 p = l->transform().position();
        const bool far = glm::length(eng::Vec2(p.x, p.z)) > 25;
        if (far && !beyond) beyond = l.get();
        else if (!at25) at25 = l.get();
    }
    ASSERT_TRUE(beyond && at25);
    // 25 is no multiple of the 14.14 metre step, so a light that had been moved to a cell could
    // not still be found here.
    at25->transform().setPosition({25, -0.4f, 0});
    beyond->transform().setPosition({0, -0.4f, 25.5f});
    // A small move of the camera lays nothing out; a forced layout does.
    sea.camera->transform().setPosition({0, 5, 2});
    sea.seconds(0.2f);
    EXPECT_EQ(beyond->transform().position().z, 25.5f) << "the camera moved less than 3";
    // The camera goes back to the centre because from z = 2 the light at x = 25 would be 25.08
    // metres away and could be moved as well.
    sea.camera->transform().setPosition({0, 5, 0});
    fx->manualUpdate = true;
    sea.seconds(0.2f);
    // The request is used up by the layout it causes, so it has to be set again for another one.
    EXPECT_FALSE(fx->manualUpdate);
    EXPECT_EQ(at25->transform().position().x, 25.0f);
    EXPECT_EQ(at25->transform().position().z, 0.0f);
    const eng::Vec3 moved = beyond->transform().position();
    EXPECT_NE(moved.z, 25.5f);
    EXPECT_TRUE(onGrid(moved.x, fx->step) && onGrid(moved.z, fx->step));
}

// Calls the update directly, so the frames shown do not depend on the timer. Each call shows the
// current index and then moves it on; after the last of the 32 images the index returns to 0.
TEST(CausticsTest, TheImageSequenceStepsAndWrapsAndStandsAtSpeedZero) {
    UnderwaterWorld sea(kCaustics);
    sea.frame();
    fx_causticModule* fx = causticsOf(sea);
    ASSERT_EQ(fx->causticFrames.size(), 32u);
    fx->frameIndex = 31;
    fx->CausticEffectUpdate();
    EXPECT_EQ(fx->useTex, fx->causticFrames[31]);
    EXPECT_EQ(fx->frameIndex, 0);
    fx->CausticEffectUpdate();
    EXPECT_EQ(fx->useTex, fx->causticFrames[0]);
    // Index 1 is already waiting when the speed becomes 0, yet image 0 stays in use through both
    // calls.
    fx->animationSpeed = 0;
    fx->CausticEffectUpdate();
    fx->CausticEffectUpdate();
    EXPECT_EQ(fx->useTex, fx->causticFrames[0]) << "stands still";
    fx->animationSpeed = 7;
    fx->CausticEffectUpdate();
    // The speed is limited to 3. The image that follows is the one that was waiting, so standing
    // still skipped nothing.
    EXPECT_EQ(fx->animationSpeed, 3);
    EXPECT_EQ(fx->useTex, fx->causticFrames[1]);
}

// One light of the pool, the camera on its level at a distance, a sun of intensity 1.
struct OneLight {
    UnderwaterWorld sea{R"({"objects": [
        {"name": "_caustic_effects", "components": [{"type": "fx_causticModule", "fields": {"sceneLightObject": {"ref": "TestSun"}}}]},
        {"name": "TestSun", "components": [{"type": "Light", "fields": {"intensity": 1, "colour": [1, 0.5, 0.25, 1]}}]},
        {"name": "Caustic", "components": [{"type": "Light", "fields": {"type": 2}}, {"type": "fx_causticObject"}]}]})"};
    fx_causticObject* fx = nullptr;
    eng::Light* light = nullptr;
    OneLight() {
        sea.frame();
        eng::SceneObject* o = sea.named("Caustic");
        fx = o->get<fx_causticObject>();
        light = o->get<eng::Light>();
        fx->surfaceHeight = 0.4f;  // the light sits at 0
        o->transform().setPosition({0, 0, 0});
    }
    // Moves along x at the light's own height, so the distance to the light is exactly d.
    void cameraAway(float d) { sea.camera->transform().setPosition({d, 0, 0}); }
};

// The intensity is 2 x (2 x sun) x fade, where the fade is 1 up to 20 metres and falls to 0 over
// the next 10. At 25 metres it is 4 x 0.5 = 2, and at 27.5 it is 4 x 0.25 = 1. At 30 the light is
// still enabled with intensity 0; only beyond that is it switched off.
TEST(CausticsTest, ALightFadesFromTwentyToThirtyMetresAndGoesOutBeyond) {
    struct Row {
        float distance;
        bool on;
        float intensity;  // twice the faded twice-the-sun
    };
    const Row rows[] = {{5, true, 4}, {20, true, 4}, {25, true, 2}, {27.5f, true, 1}, {30, true, 0}, {30.5f, false, 0}};
    for (const Row& r : rows) {
        // A new scene for each row, so that a light switched off in one cannot affect the next.
        OneLight one;
        one.cameraAway(r.distance);
        one.fx->SetCaustics();
        EXPECT_EQ(one.light->enabled(), r.on) << r.distance;
        EXPECT_NEAR(one.light->intensity, r.intensity, 1e-4f) << r.distance;
        EXPECT_FLOAT_EQ(one.fx->lightRange, 20);
        EXPECT_FLOAT_EQ(one.fx->lightFalloff, 10);
        EXPECT_FLOAT_EQ(one.light->spotAngle, 155);
        EXPECT_NEAR(one.light->transform().forward().y, -1, 1e-5f) << "straight down";
    }
    // A switched-off sun gives no light; caustics switched off put the light out.
    OneLight one;
    one.cameraAway(5);
    one.sea.named("TestSun")->get<eng::Light>()->setEnabled(false);
    one.fx->SetCaustics();
    EXPECT_EQ(one.light->intensity, 0);
    // The switch belongs to the module that the light refers to, not to the light; the light sees
    // it at its next SetCaustics.
    one.fx->causticObject->enableCaustics = false;
    one.fx->SetCaustics();
    EXPECT_FALSE(one.light->enabled());
}

// The pulse swings between 0.7 and 1, a sine of 0.15 around 0.85. With shiftTime 5 the time is
// divided by 0.4 x 5 = 2, so the crest comes at pi, where the sine of pi / 2 is 1, and the trough
// half a period later.
TEST(CausticsTest, TheColourPulsesOverAboutTwelveAndAHalfSeconds) {
    const float period = 2 * 3.14159265f * 2;  // shiftTime 5: 2 pi x 0.4 x 5
    EXPECT_NEAR(period, 12.566f, 1e-3f);
    // Both start outside the possible range, so the first sample replaces them.
    float lo = 2, hi = -1;
    for (int i = 0; i <= 1000; ++i) {
        const double t = 100 + period * i / 1000.0;
        const float k = fx_causticObject::pulse(t, 5);
        lo = std::min(lo, k);
        hi = std::max(hi, k);
        EXPECT_NEAR(k, fx_causticObject::pulse(t + period, 5), 1e-4f);
    }
    EXPECT_NEAR(lo, 0.7f, 1e-4f);
    EXPECT_NEAR(hi, 1.0f, 1e-4f);
    EXPECT_NEAR(fx_causticObject::pulse(3.14159265, 5), 1.0f, 1e-5f) << "the crest";
    EXPECT_NEAR(fx_causticObject::pulse(3.14159265 + period / 2, 5), 0.7f, 1e-5f) << "half a period on, the trough";

    // The light's colour: the sun's, times the tint, times the pulse.
    OneLight one;
    one.cameraAway(5);
    one.fx->shiftTime = 5;
    // A tint that halves only red gives 0.5, 0.5 and 0.25 with this sun, so leaving out either the
    // tint or the sun's colour would show in a channel.
    one.fx->causticObject->causticTint = {0.5f, 1, 1, 1};
    one.fx->SetCaustics();
    // No frame runs between SetCaustics and this line, so the game time is the one the light used.
    const float k = fx_causticObject::pulse(one.sea.engine->time().gameTime(), 5);
    EXPECT_NEAR(one.light->colour.r, 0.5f * k, 1e-5f);
    EXPECT_NEAR(one.light->colour.g, 0.5f * k, 1e-5f);
    EXPECT_NEAR(one.light->colour.b, 0.25f * k, 1e-5f);
    EXPECT_GE(one.fx->shiftTime, 3);
}

}  // namespace
}  // namespace water::test
