#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/core/Log.h"

namespace eng::test {
namespace {

struct Registered {
    Registered() { registerProbe(); }
};

struct Fixture : ::testing::Test {
    Registered registered;
    Engine engine;
    Probe* probe = engine.createObject("A")->add<Probe>();
    void run(int frames, float dt = 0.1f) {
        for (int i = 0; i < frames; ++i) engine.frame(dt);
    }
};

using DelayedCallTest = Fixture;

TEST_F(DelayedCallTest, OnceAndRepeatingFireInScaledTime) {
    probe->callLater("Tick", 0.25f);
    run(2);
    EXPECT_EQ(probe->counter, 0);
    run(1);  // t = 0.3
    EXPECT_EQ(probe->counter, 1);
    run(10);
    EXPECT_EQ(probe->counter, 1);

    probe->counter = 0;
    probe->callRepeating("Tick", 0.0f, 0.2f);  // due at t 1.3, 1.5, 1.7 ...
    run(10);                                   // t = 2.3: 1.3 .. 2.3 → 6 calls
    EXPECT_EQ(probe->counter, 6);
    EXPECT_TRUE(probe->isCallPending("Tick"));
    probe->cancelCall("Tick");
    run(5);
    EXPECT_EQ(probe->counter, 6);
    EXPECT_FALSE(probe->isCallPending("Tick"));
}

TEST_F(DelayedCallTest, TimeScaleZeroHoldsThem) {
    probe->callLater("Tick", 0.15f);
    engine.time().setTimeScale(0);
    run(20);
    EXPECT_EQ(probe->counter, 0);
    engine.time().setTimeScale(1);
    run(2);
    EXPECT_EQ(probe->counter, 1);
}

TEST_F(DelayedCallTest, EndWithTheBehaviourButNotWhenDisabled) {
    probe->callRepeating("Tick", 0.1f, 0.1f);
    probe->setEnabled(false);
    run(3);
    EXPECT_EQ(probe->counter, 3);
    probe->object().destroy();
    run(3);  // destroyed at the end of the first of these frames, after its call of that frame
    EXPECT_EQ(engine.delayedCalls().pendingCount(), 0u);
}

// Across behaviours: earliest first, calls due at one moment in the order they were made, a call
// cancelled by an earlier one of the same frame never fires, and a call a handler makes for now
// waits for the next frame.
TEST_F(DelayedCallTest, OrderCancelsAndCallsMadeWhileFiring) {
    Probe* b = engine.createObject("B")->add<Probe>();
    Probe* c = engine.createObject("C")->add<Probe>();
    auto ticks = [] {
        std::vector<std::string> out;
        for (const auto& l : moments().lines)
            if (l.rfind("tick ", 0) == 0) out.push_back(l.substr(5));
        return out;
    };
    run(1);
    moments().clear();
    b->callLater("Tick", 0.05f);
    probe->callLater("Tick", 0.05f);  // same moment, made after B's
    c->callLater("Tick", 0.02f);
    run(1);
    EXPECT_EQ(ticks(), (std::vector<std::string>{"C", "B", "A"}));

    moments().clear();
    c->hook = [&](Probe&, const std::string& m) {
        if (m == "tick") b->cancelCall("Tick");
    };
    probe->hook = [&](Probe& self, const std::string& m) {
        if (m == "tick" && self.counter == 2) self.callLater("Tick", 0.0f);
    };
    b->callLater("Tick", 0.05f);
    c->callLater("Tick", 0.02f);
    probe->callLater("Tick", 0.08f);
    run(1);
    EXPECT_EQ(ticks(), (std::vector<std::string>{"C", "A"}));
    EXPECT_TRUE(probe->isCallPending("Tick"));
    run(1);
    EXPECT_EQ(ticks(), (std::vector<std::string>{"C", "A", "A"}));
    EXPECT_EQ(engine.delayedCalls().pendingCount(), 0u);
}

// A behaviour switched on and off many times cancels and makes its call again each time: one
// call stays pending and it fires once.
TEST_F(DelayedCallTest, CancelledAndMadeAgainManyTimesFiresOnce) {
    for (int i = 0; i < 5000; ++i) {
        probe->cancelCall("Tick");
        probe->callLater("Tick", 0.15f);
    }
    EXPECT_EQ(engine.delayedCalls().pendingCount(), 1u);
    run(5);
    EXPECT_EQ(probe->counter, 1);
    EXPECT_EQ(engine.delayedCalls().pendingCount(), 0u);
}

TEST_F(DelayedCallTest, UnknownHandlerIsOneLogLine) {
    LogCapture log;
    probe->callLater("NoSuchHandler", 0.1f);
    probe->callLater("Add", 0.1f);  // needs an argument: not callable by name
    EXPECT_EQ(log.count("has no handler without argument named", true), 2);
    run(3);
    EXPECT_EQ(probe->counter, 0);
}

using RoutineTest = Fixture;

Routine countEvery(Probe& p, float seconds, int times) {
    for (int i = 0; i < times; ++i) {
        co_await WaitSeconds{seconds};
        ++p.counter;
    }
}

TEST_F(RoutineTest, WaitsInScaledTimeAndRunsToFirstWaitAtOnce) {
    int before = 0;
    auto r = [&]() -> Routine {
        ++before;
        co_await WaitSeconds{0.3f};
        ++probe->counter;
    };
    probe->startRoutine(r());
    EXPECT_EQ(before, 1);  // ran up to its first wait
    run(2);
    EXPECT_EQ(probe->counter, 0);
    run(1);
    EXPECT_EQ(probe->counter, 1);
}

TEST_F(RoutineTest, TimeScaleZeroHoldsSecondsButNotConditions) {
    bool flag = false;
    int afterCondition = 0;
    probe->startRoutine(countEvery(*probe, 0.1f, 5));
    auto waiter = [&]() -> Routine {
        co_await WaitUntil{[&] { return flag; }};
        ++afterCondition;
    };
    probe->startRoutine(waiter());
    engine.time().setTimeScale(0);
    run(10);
    EXPECT_EQ(probe->counter, 0);
    flag = true;
    run(1);
    EXPECT_EQ(afterCondition, 1);
    engine.time().setTimeScale(1);
    run(5);
    EXPECT_EQ(probe->counter, 5);
}

TEST_F(RoutineTest, StopWithTheirBehaviourAndOnDeactivation) {
    probe->startRoutine(countEvery(*probe, 0.1f, 100));
    run(3);
    EXPECT_EQ(probe->counter, 3);
    probe->object().setActive(false);
    probe->object().setActive(true);
    run(3);
    EXPECT_EQ(probe->counter, 3);

    probe->startRoutine(countEvery(*probe, 0.1f, 100));
    run(2);
    EXPECT_EQ(probe->counter, 5);
    probe->object().destroy();
    run(3);
    EXPECT_EQ(engine.routines().pendingCount(), 0u);
}

RoutineOf<int> produce(int v) {
    co_await WaitSeconds{0.2f};
    co_return v * 2;
}

TEST_F(RoutineTest, WaitForAnotherAndReceiveItsValue) {
    int got = -1;
    auto outer = [&]() -> Routine {
        got = co_await produce(21);
    };
    probe->startRoutine(outer());
    run(1);
    EXPECT_EQ(got, -1);
    run(3);
    EXPECT_EQ(got, 42);

    // Waiting on a handle of a routine started elsewhere.
    RoutineHandle h = probe->startRoutine(produce(5));
    bool resumed = false;
    auto waiter = [&]() -> Routine {
        co_await h;
        resumed = true;
    };
    probe->startRoutine(waiter());
    run(4);
    EXPECT_TRUE(resumed);
    EXPECT_EQ(h.result<int>(), 10);
}

TEST_F(RoutineTest, StopOneRoutineFromInsideAnother) {
    RoutineHandle long_ = probe->startRoutine(countEvery(*probe, 0.1f, 100));
    auto stopper = [&]() -> Routine {
        co_await WaitSeconds{0.15f};  // after the second tick, before the third
        probe->stopRoutine(long_);
    };
    probe->startRoutine(stopper());
    run(10);
    EXPECT_EQ(probe->counter, 2);
    EXPECT_TRUE(long_.finished());
}

}  // namespace
}  // namespace eng::test
