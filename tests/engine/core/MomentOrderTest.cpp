#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "Probe.h"
#include "engine/core/Log.h"

namespace eng::test {
namespace {

// Each row sets up two probed objects A and B, optionally meddles from a moment of A, runs two
// frames and expects the exact moment sequence. The frame time is one physics step, so every frame
// has exactly one physics moment.
struct OrderCase {
    const char* name;
    // Runs inside A's moments; the string is the moment just recorded.
    std::function<void(Probe& a, Probe& b, const std::string& moment, int frame)> meddle;
    std::vector<std::string> expected;
};

class MomentOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(MomentOrder, SequenceMatches) {
    registerProbe();
    const OrderCase& c = GetParam();
    Engine engine;
    moments().clear();
    SceneObject* a = engine.createObject("A");
    SceneObject* b = engine.createObject("B");
    Probe* pa = a->add<Probe>();
    Probe* pb = b->add<Probe>();
    int frame = 0;
    if (c.meddle) pa->hook = [&](Probe& self, const std::string& m) { c.meddle(self, *pb, m, frame); };
    for (frame = 1; frame <= 2; ++frame) engine.frame(0.02f);
    EXPECT_EQ(moments().lines, c.expected);
}

const std::vector<std::string> kPlain = {
    "create A", "enabled A", "create B", "enabled B",
    "first A", "first B", "physics A", "physics B", "frame A", "frame B", "late A", "late B", "gui A", "gui B",
    "physics A", "physics B", "frame A", "frame B", "late A", "late B", "gui A", "gui B"};

INSTANTIATE_TEST_SUITE_P(
    Table, MomentOrder,
    ::testing::Values(
        OrderCase{"plain", nullptr, kPlain},
        // B disabled by A in the frame phase of frame 1: no frame/late/gui for B; disabled at once.
        OrderCase{"disable_mid_frame",
                  [](Probe&, Probe& b, const std::string& m, int f) { if (m == "frame" && f == 1) b.setEnabled(false); },
                  {"create A", "enabled A", "create B", "enabled B", "first A", "first B", "physics A", "physics B",
                   "frame A", "disabled B", "late A", "gui A", "physics A", "frame A", "late A", "gui A"}},
        // B destroyed by A in frame 1: nothing more for B; its disabled moment comes at the end of the frame.
        OrderCase{"destroy_mid_frame",
                  [](Probe&, Probe& b, const std::string& m, int f) { if (m == "frame" && f == 1) b.object().destroy(); },
                  {"create A", "enabled A", "create B", "enabled B", "first A", "first B", "physics A", "physics B",
                   "frame A", "late A", "gui A", "disabled B", "physics A", "frame A", "late A", "gui A"}},
        // C created by A during frame 1: creation and enabled at once, its first moments next frame.
        OrderCase{"create_mid_frame",
                  [](Probe& a, Probe&, const std::string& m, int f) {
                      if (m == "frame" && f == 1) a.engine().createObject("C")->add<Probe>();
                  },
                  {"create A", "enabled A", "create B", "enabled B", "first A", "first B", "physics A", "physics B",
                   "frame A", "create C", "enabled C", "frame B", "late A", "late B", "gui A", "gui B",
                   "first C", "physics A", "physics B", "physics C", "frame A", "frame B", "frame C",
                   "late A", "late B", "late C", "gui A", "gui B", "gui C"}},
        // B's object deactivated in frame 1 then reactivated in frame 2's physics step: enabled again,
        // it rejoins in the same frame's later phases (already started, so no second first moment).
        OrderCase{"deactivate_reactivate",
                  [](Probe&, Probe& b, const std::string& m, int f) {
                      if (m == "late" && f == 1) b.object().setActive(false);
                      if (m == "physics" && f == 2) b.object().setActive(true);
                  },
                  {"create A", "enabled A", "create B", "enabled B", "first A", "first B", "physics A", "physics B",
                   "frame A", "frame B", "late A", "disabled B", "gui A",
                   "physics A", "enabled B", "physics B", "frame A", "frame B", "late A", "late B", "gui A", "gui B"}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(Moments, InactiveObjectIsCreatedOnlyWhenFirstActivated) {
    registerProbe();
    Engine engine;
    moments().clear();
    SceneObject* parent = engine.createObject("P");
    parent->setActive(false);
    SceneObject* child = engine.createObject("Child", parent);
    child->add<Probe>();
    engine.frame(0.02f);
    EXPECT_TRUE(moments().lines.empty());
    parent->setActive(true);
    engine.frame(0.02f);
    EXPECT_EQ(moments().lines, (std::vector<std::string>{"create Child", "enabled Child", "first Child",
                                                         "physics Child", "frame Child", "late Child", "gui Child"}));
}

TEST(Moments, TimeScaleZeroStopsPhysicsButNotFrames) {
    registerProbe();
    Engine engine;
    engine.createObject("A")->add<Probe>();
    engine.frame(0.02f);
    moments().clear();
    engine.time().setTimeScale(0);
    engine.frame(0.02f);
    EXPECT_EQ(moments().lines, (std::vector<std::string>{"frame A", "late A", "gui A"}));
}

// A time scale that is not a number pauses, and one past the top rate (infinity too) runs at it:
// an endless frame would otherwise reach every behaviour that scales by the frame's duration.
TEST(Moments, TimeScaleStaysWithinItsRange) {
    const std::pair<float, float> cases[] = {
        {0.5f, 0.5f}, {-1, 0}, {std::nanf(""), 0}, {1e9f, Time::kMaxTimeScale},
        {std::numeric_limits<float>::infinity(), Time::kMaxTimeScale},
    };
    Engine engine;
    for (auto [set, held] : cases) {
        engine.time().setTimeScale(set);
        EXPECT_EQ(engine.time().timeScale(), held) << set;
        engine.frame(0.02f);
        EXPECT_TRUE(std::isfinite(engine.time().frameDuration())) << set;
    }
}

TEST(Moments, PhysicsStepsFollowTheAccumulator) {
    registerProbe();
    Engine engine;
    engine.createObject("A")->add<Probe>();
    // 1/60 s frames against 0.02 s steps: 5 steps in 6 frames, never 2 in one frame.
    int steps = 0;
    for (int i = 0; i < 60; ++i) {
        moments().clear();
        engine.frame(1.0f / 60.0f);
        for (auto& l : moments().lines) steps += l == "physics A";
    }
    EXPECT_EQ(steps, 50);
    // A stall of 5 s runs at most the capped number of steps.
    moments().clear();
    engine.frame(5.0f);
    int stalled = 0;
    for (auto& l : moments().lines) stalled += l == "physics A";
    EXPECT_EQ(stalled, engine.time().maxStepsPerFrame());
}

struct Thrower : Behaviour {
    int frames = 0;
    void onFrame() override {
        ++frames;
        throw std::runtime_error("broken rod");
    }
};

TEST(Moments, AThrowingBehaviourLosesItsMomentNotTheGame) {
    registerProbe();
    Engine engine;
    SceneObject* bad = engine.createObject("Bad");
    Thrower* t = bad->add<Thrower>();
    engine.createObject("Good")->add<Probe>();
    LogCapture log;
    moments().clear();
    engine.frame(0.02f);
    engine.frame(0.02f);
    EXPECT_EQ(t->frames, 2);
    EXPECT_EQ(log.count("on 'Bad' failed in frame: broken rod", true), 2);
    int goodFrames = 0;
    for (auto& l : moments().lines) goodFrames += l == "frame Good";
    EXPECT_EQ(goodFrames, 2);
}

TEST(Moments, QuitReachesActiveBehavioursOnce) {
    registerProbe();
    Engine engine;
    engine.createObject("A")->add<Probe>();
    SceneObject* off = engine.createObject("Off");
    off->add<Probe>();
    off->setActive(false);
    engine.frame(0.02f);
    moments().clear();
    engine.sendQuit();
    engine.sendQuit();
    EXPECT_EQ(moments().lines, (std::vector<std::string>{"quit A"}));
}

}  // namespace
}  // namespace eng::test
