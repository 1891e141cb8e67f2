/*
 * Drives a NavAgent through whole engine frames and checks where it goes, how fast it moves and
 * turns, and when it stops. Most tests share the Yard fixture, whose constructor has already run
 * one frame, so a mesh exists before the first destination is set. From there a test sets the
 * agent's limits, calls setDestination and steps the engine with a fixed frame time, which makes
 * distances and speeds predictable. The last test builds its own engine and loads scenes instead.
 */
#include "NavFixture.h"

#include "engine/core/Log.h"
#include "engine/nav/NavTypes.h"

namespace eng::test {
namespace {

TEST_F(Yard, GoesRoundTheWallAndArrives) {
    ASSERT_NE(engine.system<NavSystem>()->mesh(), nullptr);
    agent->speed = 4;
    agent->acceleration = 20;
    agent->angularSpeed = 720;
    agent->stoppingDistance = 0.1f;
    const Vec3 goal{0, 0, 6};
    ASSERT_TRUE(agent->setDestination(goal));
    EXPECT_TRUE(agent->hasPath());
    EXPECT_GE(agent->corners().size(), 3u) << "a straight line would cross the wall";
    const float planned = agent->remainingDistance();
    // The straight line is 12 long, from z = -6 to z = 6. Going by a wall end at x = ±4 costs
    // about 6.8 + 1 + 6.8 = 14.6, so anything near 12 would mean the wall was ignored.
    EXPECT_GT(planned, 12.5f);

    // Starts above the planned length so that the first frame passes; after that the distance left
    // may not grow beyond rounding.
    float last = planned + 1;
    int frames = 0;
    // The frame limit, 10 seconds of game time, keeps a stuck agent from hanging the test.
    for (; frames < 500 && !agent->arrived(); ++frames) {
        engine.frame(0.02f);
        const Vec3 p = position();
        // The wall reaches 4 along x and 0.5 along z from the centre. The limits are a little
        // wider because the agent's centre must also keep its distance from the wall.
        ASSERT_FALSE(std::abs(p.x) < 4.4f && std::abs(p.z) < 0.9f) << "inside the wall at " << p.x << ", " << p.z;
        EXPECT_LE(agent->remainingDistance(), last + 1e-3f);
        last = agent->remainingDistance();
    }
    EXPECT_TRUE(agent->arrived());
    // Height is left out, since the agent stands slightly above the goal's y = 0.
    EXPECT_LT(glm::length(Vec2(position().x - goal.x, position().z - goal.z)), 0.1f + 0.05f);
    EXPECT_GT(frames * 0.02f, planned / 4) << "no faster than its top speed";
    EXPECT_NEAR(position().y, 0.1f, 0.15f) << "on the mesh, within a cell above the floor";
    // It faces the way it went: towards +z near the end.
    EXPECT_GT(agentObject->transform().forward().z, 0.7f);

    const Vec3 rest = position();
    // One long frame: at speed 4 an agent still under way could cover up to 2 units in it.
    engine.frame(0.5f);
    EXPECT_TRUE(approxEqual(position(), rest)) << "arrived agents stay put";
}

TEST_F(Yard, SpeedUpWithinItsAccelerationAndHold) {
    agentObject->transform().setPosition({-8, 0, -6});
    agent->speed = 3;
    agent->acceleration = 2;
    agent->updateRotation = false;
    agent->setDestination({8, 0, -6});  // straight along x, clear of the wall
    for (int i = 0; i < 50; ++i) engine.frame(0.02f);  // one second
    EXPECT_NEAR(agent->velocity().x, 2.0f, 1e-3) << "v = a·t";
    // Velocity grows before the position moves, so frame k adds 0.04·k × 0.02. Summed over 50
    // frames that is 0.0008 × 1275 = 1.02, slightly more than the exact 1.
    EXPECT_NEAR(position().x, -8 + 1.02f, 0.01f) << "about ½·a·t²";
    // From 2 units per second it takes half a second more to reach 3; the rest of this second
    // shows that the speed is capped.
    for (int i = 0; i < 50; ++i) engine.frame(0.02f);
    EXPECT_NEAR(agent->velocity().x, 3.0f, 1e-3) << "top speed";

    // Each way of holding the agent must stop it without losing its path: release never sets a new
    // destination, yet the agent has to move on towards +x.
    struct Row {
        const char* what;
        std::function<void()> hold;
        std::function<void()> release;
    } rows[] = {
        {"time scale 0", [&] { engine.time().setTimeScale(0); }, [&] { engine.time().setTimeScale(1); }},
        {"disabled", [&] { agent->setEnabled(false); }, [&] { agent->setEnabled(true); }},
        {"speed and acceleration 0", [&] { agent->speed = 0; agent->acceleration = 0; agent->setEnabled(false); agent->setEnabled(true); },
         [&] { agent->speed = 3; agent->acceleration = 10; }},
    };
    for (const Row& r : rows) {
        r.hold();
        // Taken after the hold is in place, so just the movement during the held frames counts.
        const Vec3 before = position();
        for (int i = 0; i < 10; ++i) engine.frame(0.02f);
        EXPECT_TRUE(approxEqual(position(), before)) << r.what;
        r.release();
        engine.frame(0.02f);
        engine.frame(0.02f);
        EXPECT_GT(position().x, before.x) << r.what << ": goes on afterwards";
    }
}

TEST_F(Yard, TurnsNoFasterThanItsAngularSpeed) {
    // Slow enough that the goal, 16 units away, stays far off during the three half-second frames.
    agent->speed = 1;
    agent->acceleration = 100;
    agent->angularSpeed = 90;
    agentObject->transform().setEulerAngles({0, 180, 0});  // facing away from +x
    agentObject->transform().setPosition({-8, 0, -6});
    agent->setDestination({8, 0, -6});
    engine.frame(0.5f);
    // 90 degrees per second for half a second is 45, so the heading goes 180, 135, 90. At 90 it
    // faces +x, and the third frame must not turn it past that.
    EXPECT_NEAR(agentObject->transform().eulerAngles().y, 135, 1.0f);
    engine.frame(0.5f);
    EXPECT_NEAR(agentObject->transform().eulerAngles().y, 90, 1.0f);
    engine.frame(0.5f);
    EXPECT_NEAR(agentObject->transform().eulerAngles().y, 90, 1.0f);
}

TEST_F(Yard, UnreachableAndOffMeshDestinations) {
    agent->speed = 6;
    agent->acceleration = 50;
    // The floor ends at z = 10, so this goal lies 3 units outside. The destination is still
    // pursued, and the agent counts as arrived at the nearest reachable spot.
    agent->setDestination({0, 0, 13});  // beyond the floor's edge: as close as it can
    for (int i = 0; i < 300 && !agent->arrived(); ++i) engine.frame(0.02f);
    EXPECT_TRUE(agent->arrived());
    EXPECT_GT(position().z, 9) << "at the edge nearest to the goal";

    agentObject->transform().setPosition({50, 0, 50});  // carried off the mesh
    // With no mesh under the agent there is nowhere to start a path. The call fails, no path is
    // left, and the next frame must not drag the agent back.
    EXPECT_FALSE(agent->setDestination({0, 0, -6}));
    EXPECT_FALSE(agent->hasPath());
    engine.frame(0.1f);
    EXPECT_TRUE(approxEqual(position(), {50, 0, 50}));
    // The target is 3 units above the floor, so warp has to find the mesh below it. Once back on
    // the mesh, the agent takes destinations again.
    EXPECT_TRUE(agent->warp({9.5f, 3, 9.5f}));
    EXPECT_TRUE(agent->setDestination({0, 0, -6}));
    agent->resetPath();
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->remainingDistance(), 0);
}

TEST_F(Yard, TheMeshFollowsItsSources) {
    agent->setDestination({0, 0, 6});
    const float around = agent->remainingDistance();
    // The wall component goes away with its object, so the fixture's wall pointer must not be used
    // after this.
    engine.destroy(wall->object());
    engine.frame(0.02f);  // removed at the end of this frame
    engine.frame(0.02f);  // rebuilt at the start of this one
    // Asked again so that the path is planned on the new mesh, where the direct way is 12 long.
    agent->setDestination({0, 0, 6});
    EXPECT_LT(agent->remainingDistance(), around - 0.5f);
    EXPECT_LT(agent->remainingDistance(), 12.1f) << "straight across now";
}

TEST(NavScene, SourcesAndAgentsFromASceneFileAndBadGeometry) {
    registerNavTypes();
    Engine engine;
    engine.addToBuildList({"Roads", "", [](Engine& e) {
        auto* road = e.createObject("Road")->add<NavMeshSource>();
        // Centred on the origin, the box spans x from -20 to 20, so the drive from -15 to 15 stays
        // on it, with its top 0.1 above zero.
        road->box = {40, 0.2f, 6};
        e.createObject("Police")->add<NavAgent>()->speed = 10;
    }});
    engine.addToBuildList({"Cliff", "", [](Engine& e) {
        auto* wall = e.createObject("Wall")->add<NavMeshSource>();  // only steep faces: nothing to walk on
        // The three points share x = 0, which makes the triangle vertical.
        wall->vertices = {{0, 0, 0}, {0, 5, 0}, {0, 5, 5}};
        wall->triangles = {0, 1, 2};
    }});
    ASSERT_TRUE(engine.loadSceneNow("Roads"));
    ASSERT_NE(engine.system<NavSystem>()->mesh(), nullptr) << "built as the scene loaded";
    auto* police = engine.find("Police")->get<NavAgent>();
    police->transform().setPosition({-15, 0.1f, 0});
    EXPECT_TRUE(police->setDestination({15, 0, 0}));
    for (int i = 0; i < 300 && !police->arrived(); ++i) engine.frame(0.02f);
    EXPECT_TRUE(police->arrived());
    EXPECT_NEAR(police->transform().position().y, 0.2f, 0.15f) << "on the top of the road box";

    // Capturing has to begin before the load, because the message is logged while the scene's mesh
    // is being built.
    LogCapture log;
    ASSERT_TRUE(engine.loadSceneNow("Cliff"));
    // The mesh of the previous scene must not survive a failed build.
    EXPECT_EQ(engine.system<NavSystem>()->mesh(), nullptr);
    EXPECT_EQ(log.count("navigation: scene 'Cliff'", true), 1);
}

}  // namespace
}  // namespace eng::test
