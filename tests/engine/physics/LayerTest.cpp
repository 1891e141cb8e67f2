// The layer collision matrix stops contacts and triggers between ignored pairs of layers, also
// when it changes, or an object changes layer, while the objects already touch.

#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/core/Log.h"

namespace eng::test {
namespace {

// Runs every row twice in a new scene, with the ground solid and then as a trigger, because both
// kinds of meeting must obey the matrix.
TEST(Layers, IgnoredPairsNeitherCollideNorTrigger) {
    struct Row {
        int ballLayer, groundLayer;
        std::vector<std::pair<int, int>> ignored;
        bool meets;
    };
    // In the row with {3, 8} and {2, 7}, each ignored pair shares just one layer with the objects,
    // so it must not affect 3 against 7.
    const Row rows[] = {
        {0, 0, {}, true},
        {3, 7, {{3, 7}}, false},
        {3, 7, {{7, 3}}, false},       // symmetric
        {3, 7, {{3, 8}, {2, 7}}, true},
        {5, 5, {{5, 5}}, false},       // a layer may ignore itself
        {31, 0, {{31, 0}}, false},
        {4, 2, {{4, 0}, {4, 1}, {4, 2}, {4, 19}}, false},  // the water layer ignores 0..19
    };
    for (const Row& row : rows) {
        for (bool trigger : {false, true}) {
            SCOPED_TRACE(std::to_string(row.ballLayer) + " vs " + std::to_string(row.groundLayer) +
                         (trigger ? " trigger" : " solid"));
            PhysicsScene s;
            for (auto [a, b] : row.ignored) s.world().ignoreLayerCollision(a, b);
            BoxCollider* ground = s.box("Ground", Vec3(0, -0.5f, 0), Vec3(10, 1, 10), trigger);
            ground->object().setLayer(row.groundLayer);
            RigidBody* ball = s.ball("Ball", Vec3(0, 1, 0));
            ball->object().setLayer(row.ballLayer);
            ContactProbe* bp = s.probe(ball->object());
            s.steps(60);
            const bool heard = !bp->lines.empty();
            EXPECT_EQ(heard, row.meets);
            // A trigger never holds the ball up, so its height tells something only for solid
            // ground. There it rests at 0.5, its radius, or has fallen far below 0.4.
            if (!trigger) {
                EXPECT_EQ(ball->transform().position().y > 0.4f, row.meets);
            }
        }
    }
}

TEST(Layers, ChangesApplyToPairsAlreadyTouching) {
    for (bool byMatrix : {true, false}) {
        SCOPED_TRACE(byMatrix ? "matrix changed" : "layer changed");
        PhysicsScene s;
        s.box("Ground", Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
        BoxCollider* zone = s.box("Zone", Vec3(0), Vec3(4), true);
        RigidBody* ball = s.ball("Ball", Vec3(0, 0.5f, 0));
        ContactProbe* zp = s.probe(zone->object());
        s.steps(20);
        // Both contacts must exist before the change, or the test would only cover new pairs.
        ASSERT_NEAR(ball->transform().position().y, 0.5f, 0.02f);
        ASSERT_EQ(zp->count("enter Ball"), 1);
        if (byMatrix) {
            s.world().ignoreLayerCollision(0, 0);
        } else {
            // The ground and the zone stay on layer 0, so this pair matters only once the ball
            // moves to layer 9.
            s.world().ignoreLayerCollision(0, 9);
            ball->object().setLayer(9);
        }
        s.steps(40);
        EXPECT_LT(ball->transform().position().y, -0.5f);  // fell through the ground
        EXPECT_EQ(zp->lines.back(), "exit Ball");
        // After 40 steps the ball has also dropped below the zone's lower face at -2; leaving must
        // not be reported a second time.
        EXPECT_EQ(zp->count("exit Ball"), 1);
    }
}

TEST(Layers, OutOfRangeLayersAreRefused) {
    PhysicsScene s;
    LogCapture log;
    s.world().ignoreLayerCollision(32, 0);
    s.world().ignoreLayerCollision(-1, 3);
    EXPECT_EQ(log.count("outside 0..31", true), 2);
    // Scans the whole matrix, since a bad index could land on another pair: 32 wrapped to five
    // bits would be 0.
    for (int a = 0; a < 32; ++a)
        for (int b = 0; b < 32; ++b) ASSERT_FALSE(s.world().layerCollisionIgnored(a, b));
}

}  // namespace
}  // namespace eng::test
