/*
 * Starts tweens on scales, alphas and plain floats, then moves time with engine.frame and checks
 * the value after each frame. TweenSystem is installed into the engine, so a frame is what
 * advances the tweens, in scaled time unless the options say otherwise. The tests cover when the
 * start value is read, what happens when a target goes away, and chaining from a completion
 * callback. The easing curves are checked on their own, without an engine.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/fx/AlphaTarget.h"
#include "engine/fx/TweenSystem.h"

namespace eng::test {
namespace {

// What a UI image would be: a component with an alpha.
class Overlay : public Component, public AlphaTarget {
public:
    float alpha() const override { return a; }
    void setAlpha(float v) override { a = v; }
    float a = 1;
};

// An alpha target that belongs to no object.
struct Fader : AlphaTarget {
    float alpha() const override { return a; }
    void setAlpha(float v) override { a = v; }
    float a = 1;
};

// Members are initialised in the order they are declared, so engine has to stay above tweens:
// install needs a finished engine.
struct Tweens : ::testing::Test {
    Tweens() : tweens(TweenSystem::install(engine)) { panel = engine.createObject("Panel"); }
    Engine engine;
    TweenSystem& tweens;
    SceneObject* panel;
    float scaleX() const { return panel->transform().localScale().x; }
};

TEST_F(Tweens, ScaleAfterADelayInScaledTime) {
    panel->transform().setLocalScale({0, 0, 1});
    TweenOptions o;
    o.delay = 0.2f;
    tweens.scaleTo(*panel, {1, 1, 1}, 0.5f, o);
    struct Step {
        float timeScale;
        float dt;
        float scale;  // after the frame
    } steps[] = {
        {1, 0.1f, 0},     // waiting
        {0, 0.5f, 0},     // paused: the delay does not run
        {1, 0.1f, 0},     // delay over, starts from 0
        {1, 0.25f, 0.5f},
        {0, 1.0f, 0.5f},  // paused mid-way holds
        {1, 0.2f, 0.9f},
        {1, 0.2f, 1.0f},  // ends exactly on the target
        {1, 0.2f, 1.0f},
    };
    // The third step brings the delay to 0.2 s and ends it with nothing left over. Then 0.25 of
    // 0.5 s gives scale 0.5 and another 0.2 s gives 0.9. The next 0.2 s would overshoot to 1.3, so
    // the tween has to stop at 1.
    for (const Step& s : steps) {
        engine.time().setTimeScale(s.timeScale);
        engine.frame(s.dt);
        EXPECT_NEAR(scaleX(), s.scale, 1e-4) << "time " << engine.time().gameTime();
    }
    EXPECT_EQ(tweens.count(), 0u);
    EXPECT_FLOAT_EQ(panel->transform().localScale().z, 1);
}

TEST_F(Tweens, TheStartIsReadWhenTheDelayEnds) {
    Overlay* black = panel->add<Overlay>();
    black->a = 1;
    TweenOptions late;
    late.delay = 1.5f;
    int done = 0;
    late.onComplete = [&] { ++done; };
    tweens.fadeAlpha(*black, 1.0f, 0.5f);       // the fade in
    tweens.fadeAlpha(*black, 0.0f, 2.0f, late);  // and out again later
    // From 0.2 to 1 in 0.5 s, the first frame of 0.25 s reaches the middle, 0.6.
    black->a = 0.2f;  // set before the first tween began: it goes from here
    engine.frame(0.25f);
    EXPECT_NEAR(black->a, 0.6f, 1e-5);
    engine.frame(0.25f);
    EXPECT_NEAR(black->a, 1.0f, 1e-5);
    engine.frame(0.5f);
    black->a = 0.8f;  // changed while the second one waits
    // This frame brings the total to 1.5 s, exactly the delay, so the fade out takes 0.8 as its
    // start. One second of its two then gives 0.4, and onComplete must wait for the last frame.
    engine.frame(0.5f);
    EXPECT_NEAR(black->a, 0.8f, 1e-5) << "the second begins from what it finds";
    engine.frame(1.0f);
    EXPECT_NEAR(black->a, 0.4f, 1e-5);
    EXPECT_EQ(done, 0);
    engine.frame(1.0f);
    EXPECT_NEAR(black->a, 0.0f, 1e-5);
    EXPECT_EQ(done, 1);
}

TEST_F(Tweens, UnscaledTweensRunThroughAPause) {
    TweenOptions o;
    o.unscaledTime = true;
    o.ease = Ease::OutBack;
    float value = 0;
    TweenId id = tweens.tweenFloat([&] { return value; }, [&](float v) { value = v; }, 10, 1, o);
    engine.time().setTimeScale(0);
    engine.frame(0.5f);
    EXPECT_GT(value, 5);
    // At 0.8 of the way OutBack stands at about 1.0465, so the value is near 10.465, past the
    // target while the tween is still running.
    engine.frame(0.3f);
    EXPECT_GT(value, 10) << "the panel overshoots before it settles";
    EXPECT_TRUE(tweens.running(id));
    engine.frame(0.3f);
    EXPECT_FLOAT_EQ(value, 10);
    EXPECT_FALSE(tweens.running(id));
}

TEST_F(Tweens, GoneTargetsEndTheirTweensQuietly) {
    SceneObject* other = engine.createObject("Other");
    Overlay* image = other->add<Overlay>();
    tweens.scaleTo(*panel, {2, 2, 2}, 1);
    tweens.fadeAlpha(*image, 0, 1);
    // Created with new so that the test can end its life in the middle of the tween; no object
    // owns it.
    auto* loose = new Fader();
    engine.createObject("Holder")->add<Overlay>();
    tweens.fadeAlpha(*loose, 0, 1);
    TweenId cancelled = tweens.scaleTo(*engine.createObject("Third"), {3, 3, 3}, 1);
    engine.frame(0.1f);
    EXPECT_EQ(tweens.count(), 4u);

    // The four tweens lose their hold in four ways: the object is destroyed, the component is
    // destroyed, a target outside the engine is deleted, and the tween is cancelled by its id. The
    // count is only required to be zero two frames later, not right after these calls.
    panel->destroy();
    engine.destroy(*image);
    delete loose;
    tweens.cancel(cancelled);
    engine.frame(0.1f);
    engine.frame(0.1f);
    EXPECT_EQ(tweens.count(), 0u);
    EXPECT_EQ(engine.find("Panel"), nullptr);

    // A copy of a tweened object carries no tweens of its own.
    SceneObject* a = engine.createObject("A");
    tweens.scaleTo(*a, {2, 2, 2}, 1);
    // Copied before any frame has run, so both scales are still 1. Half a second later only the
    // original has moved, to 1.5.
    SceneObject* copy = engine.instantiate(*a);
    engine.frame(0.5f);
    EXPECT_FLOAT_EQ(copy->transform().localScale().x, 1);
    EXPECT_NEAR(a->transform().localScale().x, 1.5f, 1e-5);
}

TEST_F(Tweens, CompletionMayStartTheNextTween) {
    TweenOptions o;
    // The callback adds a tween during the frame that finishes the first one, so the system must
    // cope with its set of tweens growing at that moment. The new one starts from 2 and is at 1
    // after half of its 0.5 s.
    o.onComplete = [&] { tweens.scaleTo(*panel, {0, 0, 0}, 0.5f); };
    tweens.scaleTo(*panel, {2, 2, 2}, 0.5f, o);
    engine.frame(0.5f);
    EXPECT_FLOAT_EQ(scaleX(), 2);
    engine.frame(0.25f);
    EXPECT_NEAR(scaleX(), 1, 1e-5);
}

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
    // The loop walks the enumerators by number; a curve added after OutElastic is not covered
    // until this bound moves.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::OutElastic); ++e) {
        EXPECT_NEAR(ease(static_cast<Ease>(e), 0), 0, 1e-5) << e;
        EXPECT_NEAR(ease(static_cast<Ease>(e), 1), 1, 1e-5) << e;
        EXPECT_NEAR(ease(static_cast<Ease>(e), 7), 1, 1e-5) << "clamped " << e;
    }
    // Points between the ends, where the curves differ. OutBack at 0.8 mirrors InBack at 0.2: 1 +
    // 0.0465 = 1.0465.
    struct Row {
        Ease curve;
        float t, expected;
    } rows[] = {
        {Ease::Linear, 0.3f, 0.3f},    {Ease::InQuad, 0.5f, 0.25f},    {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InOutCubic, 0.5f, 0.5f}, {Ease::OutSine, 1 / 3.0f, 0.5f},
        {Ease::InBack, 0.2f, -0.0465f}, {Ease::OutBack, 0.8f, 1.0465f}, {Ease::OutBounce, 0.5f, 0.765625f},
    };
    for (const Row& r : rows) EXPECT_NEAR(ease(r.curve, r.t), r.expected, 1e-3) << static_cast<int>(r.curve);
}

}  // namespace
}  // namespace eng::test
