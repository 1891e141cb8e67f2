// The runner's hold buttons and the speed pedal, which share the stored speed.
#include <memory>

#include "ActorWorld.h"
#include "game/actors/Ninja.h"
#include "game/actors/touchrace.h"
#include "game/state/StoredKeys.h"

namespace game::test {
namespace {

// Counts the speed writes that reach the store.
class CountingPrefs : public eng::MemoryPreferences {
public:
    int speedWrites = 0;
    void setFloat(std::string_view key, float value) override {
        if (key == StoredKeys::speed) ++speedWrites;
        MemoryPreferences::setFloat(key, value);
    }
};

class RunnerTest : public ActorWorld {
public:
    RunnerTest() {
        auto store = std::make_unique<CountingPrefs>();
        prefs = store.get();
        engine->setPreferences(std::move(store));
    }
    CountingPrefs* prefs = nullptr;
    float stored() const { return engine->prefs().getFloat(StoredKeys::speed); }
    Ninja* runner(float startSpeed = 0) {
        eng::SceneObject* o = object("Runner");
        auto* n = o->add<Ninja>();
        n->anim = clips(*o, {"idle1", "run"});
        frames(1);  // set-up stores 0
        engine->prefs().setFloat(StoredKeys::speed, startSpeed);
        return n;
    }
    float z(const Ninja& n) const { return n.transform().position().z; }
};

TEST_F(RunnerTest, IdleRunnerCreepsForwardAtOneStepPerSecond) {
    Ninja* n = runner();
    frames(1);
    EXPECT_EQ(stored(), 0.1f) << "the frame's last step raises a standing runner";
    const float z0 = z(*n);
    const int writes = prefs->speedWrites;
    frames(50);  // one second
    // Each frame drifts back to 0 and then creeps up to 0.1 again, moving at 0.1 units a second.
    EXPECT_NEAR(stored(), 0.1f, 1e-6f);
    EXPECT_NEAR(z(*n) - z0, 0.1f, 1e-4f);
    EXPECT_EQ(prefs->speedWrites, writes) << "a frame ending where it began writes nothing";
    EXPECT_EQ(n->anim->current()->name, "idle1") << "creeping is standing";
}

TEST_F(RunnerTest, ForwardClimbsAStepAFrameToTwentyThenJumpsToTheTop) {
    Ninja* n = runner();
    n->ForwardDown();
    float last = stored();
    int frame = 0;
    while (stored() < Ninja::kForwardBurst && frame < 400) {
        const int writes = prefs->speedWrites;
        frames(1);
        ++frame;
        EXPECT_LE(prefs->speedWrites - writes, 1) << "one write a frame at most";
        if (stored() < Ninja::kForwardBurst) {
            EXPECT_NEAR(stored() - last, 0.1f, 1e-3f) << "frame " << frame;
        }
        last = stored();
    }
    EXPECT_EQ(stored(), 25);
    EXPECT_NEAR(frame, 200, 1) << "about 200 frames to pass 20";
    EXPECT_EQ(n->speed, 25);
    EXPECT_EQ(n->anim->current()->name, "run");

    // The steps are per frame: they go on when the game is paused, the distances do not.
    // Nor do the turns: nothing moves under a panel that froze the game.
    engine->time().setTimeScale(0);
    const float at = z(*n);
    n->LeftDown();
    frames(10);
    EXPECT_EQ(z(*n), at);
    EXPECT_EQ(n->transform().eulerAngles().y, 0);
    EXPECT_EQ(stored(), 25);
}

TEST_F(RunnerTest, BackwardBrakesThenReversesToItsTopAndReleaseClimbsBack) {
    Ninja* n = runner(25);
    n->BackwardDown();
    frames(10);
    EXPECT_NEAR(stored(), 23, 1e-3f) << "braking takes 0.2 a frame";
    int frame = 10;
    while (stored() > 0 && frame < 400) frames(1), ++frame;
    EXPECT_NEAR(frame, 125, 1);
    const float atZero = stored();
    EXPECT_LE(atZero, 0);
    EXPECT_GT(atZero, -0.21f) << "0 or just below";
    frames(10);
    frame += 10;
    EXPECT_NEAR(stored(), atZero - 1, 1e-3f) << "reversing takes 0.1 a frame";
    while (stored() > Ninja::kReverseBurst && frame < 800) frames(1), ++frame;
    EXPECT_EQ(stored(), -25);
    EXPECT_NEAR(frame, 125 + 200, 2);
    const float z0 = z(*n);
    frames(1);
    EXPECT_NEAR(z(*n) - z0, -25 * kFrame, 1e-4f) << "reversing carries it backwards";

    n->BackwardUp();
    frames(10);
    EXPECT_NEAR(stored(), -24, 1e-3f);
    frame = 0;
    while (stored() <= 0 && frame < 400) frames(1), ++frame;
    EXPECT_NEAR(frame, 240, 2);
    EXPECT_GT(stored(), 0);
    EXPECT_LT(stored(), 0.11f) << "just above 0, then the idle creep";
}

TEST_F(RunnerTest, LeftAndRightSlideAndTurnByTheirOwnSteps) {
    struct Row {
        const char* what;
        bool left;
        float turnPerFrame;
        float side;  // sign of the sideways slide
    } rows[] = {{"left", true, Ninja::kLeftTurn, -1}, {"right", false, Ninja::kRightTurn, 1}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Ninja* n = runner(0);
        n->ForwardDown();
        frames(100);  // well under way
        n->transform().setPosition(eng::Vec3(0));
        n->transform().setEulerAngles(eng::Vec3(0));
        r.left ? n->LeftDown() : n->RightDown();
        frames(20);
        EXPECT_NEAR(eng::deltaAngle(0, n->transform().eulerAngles().y), 20 * r.turnPerFrame, 1e-2f);
        // It slid to that side of where it set off (its path curves the other way by the turns).
        EXPECT_GT(n->transform().position().x * r.side, 0.5f);
        n->object().destroy();
        frames(1);
    }
}

TEST_F(RunnerTest, PedalAddsOneAFrameWhileHeld) {
    auto* pedal = object("Pedal")->add<touchrace>();
    frames(1);
    pedal->racedown();
    frames(3);
    EXPECT_EQ(stored(), 3);
    pedal->raceUp();
    frames(10);  // the release takes a second to end the hold; the press's step came meanwhile
    EXPECT_EQ(stored(), 3 + 10 + 1);
    EXPECT_TRUE(pedal->held());
    seconds(1);
    EXPECT_FALSE(pedal->held());
    const float after = stored();
    frames(20);
    EXPECT_EQ(stored(), after) << "released: no more growth";
}

TEST_F(RunnerTest, PedalPressStepAddsOneUpToFifteenAndPutsAFasterSpeedBackToIt) {
    struct Row {
        float start;
        float expected;  // after the press's delayed step at 60 frames a second
    } rows[] = {
        {0, 0 + 6 + 1},  // six frames of +1, then the step finds 6 and adds 1
        {9, 15 + 1},     // finds 15: still adds 1
        {40, 15},        // finds 46: lowered to 15
    };
    auto* pedal = object("Pedal")->add<touchrace>();
    frames(1);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.start);
        engine->prefs().setFloat(StoredKeys::speed, r.start);
        pedal->racedown();
        for (int i = 0; i < 5; ++i) engine->frame(1.0f / 60);
        EXPECT_EQ(stored(), r.start + 5) << "the step has not come yet";
        engine->frame(1.0f / 60);
        EXPECT_EQ(stored(), r.expected) << "the step comes in the sixth frame, after that frame's +1";
        pedal->raceUp();
        for (int i = 0; i < 61; ++i) engine->frame(1.0f / 60);
        ASSERT_FALSE(pedal->held());
    }
}

}  // namespace
}  // namespace game::test
