// The path mover: exact distance along the route, its ends, facing, and switching it off.
#include <limits>

#include "ActorWorld.h"

namespace game::test {
namespace {

class PathMoverTest : public ActorWorld {
public:
    // An L-shaped route: 10 m along +x, then 10 m along +z.
    PathMoverTest() {
        route = object("Route")->add<eng::WaypointPath>();
        route->points = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}};
        swimmer = object("Swimmer", {-5, 0, 0});
        mover = swimmer->add<eng::PathMover>();
        mover->path = route;
        mover->speed = 2;
    }
    eng::Vec3 at() const { return swimmer->transform().position(); }

    eng::WaypointPath* route = nullptr;
    eng::SceneObject* swimmer = nullptr;
    eng::PathMover* mover = nullptr;
};

struct RideCase {
    const char* what;
    bool loop, pingPong;
    float seconds;
    eng::Vec3 position;
};

TEST_F(PathMoverTest, RidesTheExactDistanceAlongTheRoute) {
    const float diag = std::sqrt(0.5f);
    const RideCase cases[] = {
        {"first leg", true, false, 1, {2, 0, 0}},
        {"round the corner within one frame", true, false, 5.5f, {10, 0, 1}},
        {"no loop: stops on the last point", false, false, 12, {10, 0, 10}},
        {"loop: back along the closing leg", true, false, 12, {10 - 4 * diag, 0, 10 - 4 * diag}},
        {"ping-pong: turns back at the end", true, true, 12, {10, 0, 6}},
        {"ping-pong: and again at the start", true, true, 22, {4, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        mover->loop = c.loop;
        mover->pingPong = c.pingPong;
        mover->restart();
        seconds(c.seconds);
        EXPECT_LT(glm::length(at() - c.position), 1e-3f) << at().x << " " << at().y << " " << at().z;
    }
    EXPECT_FALSE(mover->finished());
}

// One frame that rides several whole rounds (a very fast swimmer, a long frame) ends where the
// distance says, having ridden each round once rather than leg by leg.
TEST_F(PathMoverTest, AFrameOfManyRoundsRidesTheExactDistance) {
    const float ring = 20 + std::sqrt(200.0f);  // 10 + 10 + the closing diagonal
    const float line = 40;                      // there and back along both legs
    const RideCase cases[] = {
        {"loop: three rounds and 5 m", true, false, 3 * ring + 5, {5, 0, 0}},
        {"ping-pong: three rounds and 5 m", true, true, 3 * line + 5, {5, 0, 0}},
        {"ping-pong: a thousand rounds and 15 m", true, true, 1000 * line + 15, {10, 0, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        mover->loop = c.loop;
        mover->pingPong = c.pingPong;
        mover->restart();
        mover->speed = c.seconds / kFrame;  // the whole distance in one frame
        frames(1);
        EXPECT_LT(glm::length(at() - c.position), 0.05f) << at().x << " " << at().y << " " << at().z;
    }
}

// Distances far beyond any route, or endless, must not keep the frame riding round: it ends on the
// route.
TEST_F(PathMoverTest, HugeOrEndlessDistanceInOneFrameEndsOnTheRoute) {
    struct Case {
        const char* what;
        float speed;
        float frame;  // unscaled seconds
        bool pingPong;
    };
    const Case cases[] = {
        {"1e30 m/s", 1e30f, kFrame, false},
        {"1e30 m/s, ping-pong", 1e30f, kFrame, true},
        {"the largest speed over a 2 s frame: an endless distance", std::numeric_limits<float>::max(), 2, false},
    };
    auto onRoute = [&](const eng::Vec3& p) {
        float nearest = 1e9f;
        for (size_t i = 0; i < route->points.size(); ++i) {
            const eng::Vec3 a = route->points[i], b = route->points[(i + 1) % route->points.size()];
            const float t = glm::clamp(glm::dot(p - a, b - a) / glm::dot(b - a, b - a), 0.0f, 1.0f);
            nearest = std::min(nearest, glm::length(p - (a + t * (b - a))));
        }
        return nearest < 1e-2f;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        mover->pingPong = c.pingPong;
        mover->restart();
        mover->speed = c.speed;
        engine->frame(c.frame);
        EXPECT_TRUE(onRoute(at())) << at().x << " " << at().y << " " << at().z;
    }
}

TEST_F(PathMoverTest, RouteWithoutLoopEndsFinished) {
    mover->loop = false;
    seconds(9.9f);  // 20 m at 2 m/s
    EXPECT_FALSE(mover->finished());
    seconds(0.2f);
    EXPECT_TRUE(mover->finished());
    seconds(1);
    EXPECT_EQ(at(), eng::Vec3(10, 0, 10));
}

TEST_F(PathMoverTest, FacesTheWayItGoes) {
    seconds(1);
    EXPECT_GT(glm::dot(swimmer->transform().forward(), eng::axis::right), 0.9999f);
    seconds(5);
    EXPECT_GT(glm::dot(swimmer->transform().forward(), eng::axis::forward), 0.9999f);
}

TEST_F(PathMoverTest, LimitedTurnRateSwingsRoundTheCornerGradually) {
    mover->turnRate = 90;
    seconds(4.9f);  // 0.1 s before the corner, still facing +x
    seconds(0.5f);  // 0.4 s after it: 36 degrees round at most
    const eng::Vec3 f = swimmer->transform().forward();
    EXPECT_NEAR(eng::kRadToDeg * std::atan2(f.x, f.z), 90 - 36, 1.0f);
}

TEST_F(PathMoverTest, SwitchedOffItStopsWhereItIsAndGoesOnWhenSwitchedOn) {
    seconds(1);
    mover->setEnabled(false);
    seconds(3);
    EXPECT_LT(glm::length(at() - eng::Vec3(2, 0, 0)), 1e-3f);
    mover->setEnabled(true);
    seconds(1);
    EXPECT_LT(glm::length(at() - eng::Vec3(4, 0, 0)), 1e-3f);
}

TEST_F(PathMoverTest, SwitchedOnBeforeItsFirstFrameItSitsOnItsRouteAtOnce) {
    eng::SceneObject* late = object("Late", {-5, 0, 30});
    late->setActive(false);
    auto* m = late->add<eng::PathMover>();
    m->path = route;
    late->setActive(true);
    EXPECT_LT(glm::length(late->transform().position() - eng::Vec3(0, 0, 0)), 1e-4f) << "before any frame";
    // Once started, switching it off and on again leaves it where it is.
    seconds(1);
    late->setActive(false);
    late->setActive(true);
    EXPECT_LT(glm::length(late->transform().position() - eng::Vec3(2, 0, 0)), 1e-3f);
}

TEST_F(PathMoverTest, PausedGameHoldsIt) {
    seconds(1);
    engine->time().setTimeScale(0);
    frames(20);
    EXPECT_LT(glm::length(at() - eng::Vec3(2, 0, 0)), 1e-3f);
}

TEST_F(PathMoverTest, StartingOffTheRouteItHeadsForTheFirstPoint) {
    mover->startAtFirstPoint = false;
    mover->restart();
    seconds(1);
    EXPECT_LT(glm::length(at() - eng::Vec3(-3, 0, 0)), 1e-3f);
    seconds(3);
    EXPECT_LT(glm::length(at() - eng::Vec3(3, 0, 0)), 1e-3f);
}

TEST_F(PathMoverTest, RouteOfMarkerChildrenMovesWithItsObject) {
    eng::SceneObject* markers = object("Markers", {0, 5, 0});
    markers->add<eng::WaypointPath>();
    object("A", {0, 0, 0}, markers);
    object("B", {0, 0, 10}, markers);
    mover->path = markers->get<eng::WaypointPath>();
    mover->loop = false;
    mover->restart();
    seconds(1);
    EXPECT_LT(glm::length(at() - eng::Vec3(0, 5, 2)), 1e-3f);
    markers->transform().setPosition({100, 5, 0});
    const eng::Vec3 from = at();
    seconds(1);
    // Heads for marker B where it is now.
    EXPECT_GT(glm::dot(glm::normalize(at() - from), glm::normalize(eng::Vec3(100, 5, 10) - from)), 0.9999f);
}

TEST_F(PathMoverTest, BadRoutesLeaveTheObjectWhereItIsWithOneLogLine) {
    eng::LogCapture log;
    mover->path = nullptr;
    auto* empty = object("Empty")->add<eng::WaypointPath>();
    auto* other = object("Other", {1, 1, 1})->add<eng::PathMover>();
    other->path = empty;
    seconds(1);
    EXPECT_EQ(at(), eng::Vec3(-5, 0, 0));
    EXPECT_EQ(other->transform().position(), eng::Vec3(1, 1, 1));
    EXPECT_EQ(log.count("PathMover", true), 2);
}

TEST_F(PathMoverTest, RouteWhosePointsAllCoincideIsReachedAndHeld) {
    route->points = {{3, 3, 3}, {3, 3, 3}, {3, 3, 3}};
    mover->startAtFirstPoint = false;
    seconds(5);  // must not spin for ever looking for somewhere to go
    EXPECT_EQ(at(), eng::Vec3(3, 3, 3));
}

}  // namespace
}  // namespace game::test
