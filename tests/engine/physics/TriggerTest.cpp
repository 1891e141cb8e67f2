// Trigger moments: enter, a stay at every step of the contact, exit; and what happens when one
// side is deactivated, disabled or destroyed inside the trigger.

#include <gtest/gtest.h>

#include "PhysicsFixture.h"

namespace eng::test {
namespace {

std::vector<std::string> repeat(const std::string& line, int n) { return std::vector<std::string>(size_t(n), line); }

std::vector<std::string> join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST(Trigger, PassingThroughGivesEnterStaysExit) {
    PhysicsScene s;
    // The zone spans x in (−0.5, 0.5); the ball (radius 0.25) overlaps it while |x| < 0.75. It
    // starts at −2 and moves 0.1 per step, so the steps that begin at x = −0.7 … 0.7 overlap: 15.
    BoxCollider* zone = s.box("Zone", Vec3(0), Vec3(1), /*trigger=*/true);
    RigidBody* ball = s.ball("Ball", Vec3(-2, 0, 0), 1, /*gravity=*/false, 0.25f);
    ball->setVelocity(Vec3(5, 0, 0));
    ContactProbe* zp = s.probe(zone->object());
    ContactProbe* bp = s.probe(ball->object());
    s.steps(40);
    EXPECT_EQ(zp->lines, join({{"enter Ball"}, repeat("stay Ball", 15), {"exit Ball"}}));
    EXPECT_EQ(bp->lines, join({{"enter Zone"}, repeat("stay Zone", 15), {"exit Zone"}}));
    EXPECT_TRUE(bp->hits.empty());
}

// A ball resting inside a zone; one side leaves in some way, then comes back.
TEST(Trigger, LeavingInsideGivesExitAndComingBackGivesEnter) {
    struct Row {
        const char* name;
        std::function<void(SceneObject& ball, SceneObject& zone, Engine&)> leave;
        std::function<void(SceneObject& ball, SceneObject& zone)> back;  // null: gone for good
        std::vector<std::string> zoneAfterLeave, ballAfterLeave;
    };
    const std::vector<Row> rows = {
        {"ball deactivated", [](SceneObject& b, SceneObject&, Engine&) { b.setActive(false); },
         [](SceneObject& b, SceneObject&) { b.setActive(true); }, {"exit Ball"}, {}},
        {"zone deactivated", [](SceneObject&, SceneObject& z, Engine&) { z.setActive(false); },
         [](SceneObject&, SceneObject& z) { z.setActive(true); }, {}, {"exit Zone"}},
        {"ball collider disabled", [](SceneObject& b, SceneObject&, Engine&) { b.get<Collider>()->setEnabled(false); },
         [](SceneObject& b, SceneObject&) { b.get<Collider>()->setEnabled(true); }, {"exit Ball"}, {"exit Zone"}},
        {"zone collider disabled", [](SceneObject&, SceneObject& z, Engine&) { z.get<Collider>()->setEnabled(false); },
         [](SceneObject&, SceneObject& z) { z.get<Collider>()->setEnabled(true); }, {"exit Ball"}, {"exit Zone"}},
        {"ball destroyed", [](SceneObject& b, SceneObject&, Engine& e) { e.destroy(b); }, nullptr, {"exit Ball"}, {}},
        {"ball's collider destroyed", [](SceneObject& b, SceneObject&, Engine& e) { e.destroy(*b.get<Collider>()); },
         nullptr, {"exit Ball"}, {"exit Zone"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PhysicsScene s;
        BoxCollider* zone = s.box("Zone", Vec3(0), Vec3(2), true);
        RigidBody* ball = s.ball("Ball", Vec3(0.2f, 0, 0), 1, false);
        ContactProbe* zp = s.probe(zone->object());
        ContactProbe* bp = s.probe(ball->object());
        s.steps(3);
        ASSERT_EQ(zp->lines, join({{"enter Ball"}, repeat("stay Ball", 3)}));
        zp->lines.clear();
        bp->lines.clear();
        SceneObject& ballObj = ball->object();
        row.leave(ballObj, zone->object(), s.engine);
        s.steps(3);
        EXPECT_EQ(zp->lines, row.zoneAfterLeave);
        if (row.back) {
            EXPECT_EQ(bp->lines, row.ballAfterLeave);
            zp->lines.clear();
            bp->lines.clear();
            row.back(ballObj, zone->object());
            s.steps(2);
            EXPECT_EQ(zp->lines, join({{"enter Ball"}, repeat("stay Ball", 2)}));
            EXPECT_EQ(bp->lines, join({{"enter Zone"}, repeat("stay Zone", 2)}));
        } else if (s.engine.find("Ball")) {
            EXPECT_EQ(bp->lines, row.ballAfterLeave);
        }
    }
}

// The pattern of a hold zone: the body's stay handler deactivates the zone; the body then gets
// the zone's exit at the next step, and nothing more.
TEST(Trigger, ZoneDeactivatedFromAStayHandler) {
    PhysicsScene s;
    BoxCollider* zone = s.box("Zone", Vec3(0), Vec3(2), true);
    RigidBody* ball = s.ball("Ball", Vec3(0), 1, false);
    ContactProbe* bp = s.probe(ball->object());
    bp->hook = [&](ContactProbe& p, const std::string& moment, Collider& other) {
        if (moment == "stay" && p.count("stay Zone") == 2) other.object().setActive(false);
    };
    s.steps(6);
    EXPECT_EQ(bp->lines, (std::vector<std::string>{"enter Zone", "stay Zone", "stay Zone", "exit Zone"}));
    EXPECT_FALSE(zone->object().activeSelf());
}

TEST(Trigger, DestroyingTheOtherInsideAnEnterHandler) {
    PhysicsScene s;
    BoxCollider* zone = s.box("Zone", Vec3(0), Vec3(2), true);
    s.ball("Ball", Vec3(0), 1, false);
    ContactProbe* zp = s.probe(zone->object());
    zp->hook = [&](ContactProbe&, const std::string& moment, Collider& other) {
        if (moment == "enter") s.engine.destroy(other.object());
    };
    s.steps(3);
    EXPECT_EQ(s.engine.find("Ball"), nullptr);
    EXPECT_EQ(zp->lines, (std::vector<std::string>{"enter Ball", "stay Ball", "exit Ball"}));
}

TEST(Trigger, InsideTwoTriggersAtOnce) {
    PhysicsScene s;
    s.box("ZoneA", Vec3(-0.5f, 0, 0), Vec3(2), true);
    s.box("ZoneB", Vec3(0.5f, 0, 0), Vec3(2), true);
    RigidBody* ball = s.ball("Ball", Vec3(0), 1, false, 0.25f);
    ContactProbe* bp = s.probe(ball->object());
    s.steps(2);
    EXPECT_EQ(bp->lines,
              (std::vector<std::string>{"enter ZoneA", "enter ZoneB", "stay ZoneA", "stay ZoneB", "stay ZoneA", "stay ZoneB"}));
    bp->lines.clear();
    ball->transform().setPosition(Vec3(-1.2f, 0, 0));  // in A only now
    s.steps(1);
    EXPECT_EQ(bp->lines, (std::vector<std::string>{"exit ZoneB", "stay ZoneA"}));
}

// A body frozen or at rest inside a trigger keeps getting its stays: bodies never sleep.
TEST(Trigger, FrozenOrRestingBodyKeepsReportingStays) {
    for (bool frozen : {true, false}) {
        SCOPED_TRACE(frozen ? "frozen" : "resting");
        PhysicsScene s;
        s.box("Zone", Vec3(0), Vec3(2), true);
        RigidBody* ball = s.ball("Ball", Vec3(0), 1, /*gravity=*/frozen);
        if (frozen) ball->setConstraints(freeze::All);
        ContactProbe* bp = s.probe(ball->object());
        s.steps(300);  // six seconds, well past any sleeping threshold
        EXPECT_EQ(bp->count("stay Zone"), 300);
        EXPECT_EQ(bp->count("exit Zone"), 0);
    }
}

// The behaviour on the body's object hears about contacts of colliders on its children; a
// disabled behaviour hears nothing.
TEST(Trigger, BodyObjectHearsItsChildCollidersAndDisabledBehavioursDoNot) {
    PhysicsScene s;
    s.box("Zone", Vec3(0, 0, 1), Vec3(1), true);
    SceneObject* boat = s.object("Boat", Vec3(0, 0, -3));
    auto* rb = boat->add<RigidBody>();
    rb->setUseGravity(false);
    SceneObject* hull = s.object("Hull", Vec3(0, 0, 1), boat);
    hull->add<BoxCollider>()->setSize(Vec3(1, 1, 2));
    ContactProbe* boatProbe = s.probe(*boat);
    ContactProbe* hullProbe = s.probe(*hull);
    ContactProbe* muted = s.probe(*boat);
    muted->setEnabled(false);
    s.steps(1);
    EXPECT_TRUE(approxEqual(rb->worldCenterOfMass(), Vec3(0, 0, -2)));
    rb->setVelocity(Vec3(0, 0, 5));
    s.steps(20);
    EXPECT_EQ(boatProbe->count("enter Zone"), 1);
    EXPECT_EQ(hullProbe->count("enter Zone"), 1);
    EXPECT_TRUE(muted->lines.empty());
}

// Triggers need something that moves: a static trigger over a static collider says nothing; a
// kinematic body moved by game code does get moments.
TEST(Trigger, NeedsABodyOnOneSide) {
    PhysicsScene s;
    ContactProbe* zp = s.probe(s.box("Zone", Vec3(0), Vec3(2), true)->object());
    s.box("Rock", Vec3(0), Vec3(1));
    SceneObject* lift = &s.box("Lift", Vec3(5, 0, 0), Vec3(0.5f))->object();
    lift->add<RigidBody>()->setKinematic(true);
    s.steps(2);
    EXPECT_TRUE(zp->lines.empty());
    lift->transform().setPosition(Vec3(0.5f, 0, 0));
    s.steps(1);
    EXPECT_EQ(zp->lines, (std::vector<std::string>{"enter Lift", "stay Lift"}));
}

}  // namespace
}  // namespace eng::test
