// Traffic cars on their waypoint loops over a navigation mesh, their suspension, and the object
// that rides on the player's craft.
#include "ActorWorld.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavSystem.h"
#include "game/actors/TrafficCarScript.h"
#include "game/actors/TrafficChild.h"

namespace game::test {
namespace {

// A flat 80 × 80 yard of road with a car at the origin.
class TrafficTest : public ActorWorld {
public:
    TrafficTest() {
        // The slab is 0.2 thick and centred at y -0.1, so its top lies at y 0, the height of the
        // car and the waypoints. It reaches from -40 to 40 on x and z.
        object("Road", {0, -0.1f, 0})->add<eng::NavMeshSource>()->box = {80, 0.2f, 80};
        nav = &eng::NavSystem::install(*engine);
        // The mesh is built from the road, so the road has to exist before this call.
        nav->rebuild();
        car = object("Car");
        car->add<eng::BoxCollider>()->setSize({2, 1.4f, 4});
        body = floatingBody(*car, 1200);
        agent = car->add<eng::NavAgent>();
        agent->speed = 12;
        agent->acceleration = 40;
        agent->angularSpeed = 720;
        waypoints = object("Waypoints");
        script = car->add<TrafficCarScript>();
        // No frame runs in this constructor, so a test can still add waypoints and change the
        // agent before the first frame.
        script->targets = waypoints;
    }
    // The new object becomes the last child, named W0, W1 and so on. The order of the calls is
    // therefore the order of the loop.
    void waypoint(const eng::Vec3& p) { object("W" + std::to_string(waypoints->childCount()), p, waypoints); }

    eng::NavSystem* nav = nullptr;
    eng::SceneObject* car = nullptr;
    eng::RigidBody* body = nullptr;
    eng::NavAgent* agent = nullptr;
    eng::SceneObject* waypoints = nullptr;
    TrafficCarScript* script = nullptr;
    eng::LogCapture log;
};

TEST_F(TrafficTest, DrivesTheLoopInChildOrderAndStartsAgainAfterTheLast) {
    for (const eng::Vec3& p : {eng::Vec3{0, 0, 20}, eng::Vec3{20, 0, 20}, eng::Vec3{20, 0, 0}}) waypoint(p);
    std::vector<int> visited;
    // Two rounds are about 128 units, some 11 s at speed 12, so 1500 frames of 0.02 s leave ample
    // room. The index is recorded before the reset count is tested again, which is why the list
    // ends with the 0 of the second reset.
    for (int f = 0; f < 1500 && log.count("NAVIGATION FINISHED. RESET.") < 2; ++f) {
        frames(1);
        if (visited.empty() || visited.back() != script->i) visited.push_back(script->i);
    }
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 0, 1, 2, 0}));
    EXPECT_EQ(log.count("NAVIGATION FINISHED. RESET."), 2);
    EXPECT_EQ(agent->destination(), eng::Vec3(0, 0, 20)) << "heading for the first again";
}

TEST_F(TrafficTest, WaypointsCloserThanTheReachArePassedOneAFrame) {
    // From rest at acceleration 40 the car covers only about 0.1 units in three frames, so the
    // point at x 3 counts as reached from almost 3 units away.
    for (float x : {1.f, 2.f, 3.f, 30.f}) waypoint({x, 0, 0});
    for (int expected : {1, 2, 3}) {
        frames(1);
        EXPECT_EQ(script->i, expected);
    }
    frames(1);
    EXPECT_EQ(script->i, 3) << "the far one takes driving to";
    EXPECT_EQ(agent->destination(), eng::Vec3(30, 0, 0));
}

TEST_F(TrafficTest, OneWaypointLoopsOntoItselfWithTheResetLine) {
    // With one waypoint the index goes from 0 to 0, so the logged line is the sign of an arrival.
    waypoint({0, 0, 10});
    int frame = 0;
    while (log.count("NAVIGATION FINISHED. RESET.") == 0 && frame < 300) frames(1), ++frame;
    ASSERT_LT(frame, 300) << "the car reached its waypoint";
    EXPECT_EQ(script->i, 0);
    EXPECT_EQ(agent->destination(), eng::Vec3(0, 0, 10));
    frames(5);
    EXPECT_EQ(script->i, 0);
    EXPECT_GE(log.count("NAVIGATION FINISHED. RESET."), 2) << "still there: it arrives again every frame";
}

TEST_F(TrafficTest, SuspensionDropsTheCarForTwoSecondsAndTheFirstWaitToEndResumes) {
    for (const eng::Vec3& p : {eng::Vec3{0, 0, 30}, eng::Vec3{30, 0, 30}}) waypoint(p);
    // From rest at 4 a second squared the car covers about 2 units in the first second, far from
    // the waypoint 30 away, so the index cannot change by an arrival.
    agent->speed = 4;
    agent->acceleration = 4;
    seconds(1);
    const int index = script->i;
    script->PoliceCarAgentSuspension();
    EXPECT_FALSE(agent->enabled());
    EXPECT_TRUE(body->useGravity());
    EXPECT_EQ(agent->speed, 0);
    EXPECT_EQ(agent->acceleration, 0);
    seconds(1);
    script->PoliceCarAgentSuspension();  // a second ram inside the first wait
    EXPECT_LT(car->transform().position().y, -0.5f) << "falling meanwhile";
    EXPECT_EQ(script->i, index) << "a suspended car does not count waypoints";
    // This brings the clock to 2.02 s after the first call, just past its wait, while the second
    // wait still has about a second to go.
    seconds(1.02f);
    // The first wait is over: the agent drives on at the resume speed, gravity off again.
    EXPECT_TRUE(agent->enabled());
    EXPECT_FALSE(body->useGravity());
    EXPECT_EQ(agent->speed, TrafficCarScript::kResumeSpeed);
    EXPECT_EQ(agent->acceleration, TrafficCarScript::kResumeSpeed);
    // A marker value: seeing it overwritten proves that the second wait was not cancelled. This
    // needs kResumeSpeed to differ from 6.
    agent->speed = 6;
    seconds(1.02f);
    // The second wait ends too and sets the same again.
    EXPECT_TRUE(agent->enabled());
    EXPECT_EQ(agent->speed, TrafficCarScript::kResumeSpeed);
    EXPECT_EQ(log.count("in police car agent suspension"), 2);
}

TEST_F(TrafficTest, RammingByThePlayerSuspendsOthersDoNot) {
    waypoint({0, 0, 60});
    // Almost standing, the car stays in the path of the ram.
    agent->speed = 0.01f;
    struct Row {
        const char* tag;
        // The total so far, since the log is not cleared between rows; the untagged row has to
        // come first.
        int suspensions;
    } rows[] = {{"Untagged", 0}, {"Player", 1}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.tag);
        car->transform().setPosition(eng::Vec3(0));
        body->setVelocity(eng::Vec3(0));
        eng::SceneObject* ram = object("Ram", {-6, 0, 0});
        ram->setTag(r.tag);
        ram->add<eng::SphereCollider>();
        // The car's side is at x -1, so the ram has at most 5 units to cover and hits within half
        // a second.
        floatingBody(*ram, 500)->setVelocity({10, 0, 0});
        seconds(1);
        EXPECT_EQ(log.count("in police car agent suspension"), r.suspensions);
        ram->destroy();
        // Longer than the two-second suspension, so no wait is left over from this row.
        seconds(2.5f);
    }
}

TEST_F(TrafficTest, MissingAgentOrWaypointLeavesTheCarStandingWithOneLine) {
    frames(3);  // no waypoints yet
    EXPECT_EQ(log.count("no waypoint 0", true), 1);
    EXPECT_EQ(car->transform().position(), eng::Vec3(0));

    eng::SceneObject* bare = object("Bare");
    auto* lone = bare->add<TrafficCarScript>();
    lone->targets = waypoints;
    frames(3);
    EXPECT_EQ(log.count("no navigation agent", true), 1);
    lone->PoliceCarAgentSuspension();  // still safe
    // Lets the wait run out, so the resuming step is also run without an agent.
    seconds(2.1f);
}

TEST_F(TrafficTest, TrafficChildRidesOnWhateverCarriesThePlayerTag) {
    eng::SceneObject* boat = object("Boat", {5, 0, 5});
    boat->setTag("Player");
    // The height of 3 is there to be lost: the light takes the carrier's exact position and keeps
    // no offset.
    eng::SceneObject* light = object("Light", {0, 3, 0});
    light->add<TrafficChild>();
    frames(1);
    EXPECT_EQ(light->parent(), boat);
    EXPECT_EQ(light->transform().position(), eng::Vec3(5, 0, 5));
    boat->transform().setPosition({9, 0, 1});
    frames(1);
    EXPECT_EQ(light->transform().position(), eng::Vec3(9, 0, 1));

    // The tag moves to the walker: the light follows it there.
    eng::SceneObject* walker = object("Walker", {-3, 0, 2});
    // Untagging the boat first leaves a single carrier of the tag when the next frame runs.
    boat->setTag("Untagged");
    walker->setTag("Player");
    frames(1);
    EXPECT_EQ(light->parent(), walker);
    EXPECT_EQ(light->transform().position(), eng::Vec3(-3, 0, 2));
}

}  // namespace
}  // namespace game::test
