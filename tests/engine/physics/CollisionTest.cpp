// Collision moments: once when a solid contact begins, to both sides, with contact points whose
// normals point from the other collider towards the receiver.

#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsFixture.h"

namespace eng::test {
namespace {

TEST(Collision, BallLandingOnGroundIsReportedOnceToBothSides) {
    PhysicsScene s;
    BoxCollider* ground = s.box("Ground", Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
    ground->object().setTag("Rock1");
    RigidBody* ball = s.ball("Ball", Vec3(0, 3, 0));
    ContactProbe* gp = s.probe(ground->object());
    ContactProbe* bp = s.probe(ball->object());
    s.steps(150);

    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02f);  // resting on the ground
    ASSERT_EQ(bp->lines, (std::vector<std::string>{"hit Ground"}));
    ASSERT_EQ(gp->lines, (std::vector<std::string>{"hit Ball"}));
    const Collision& forBall = bp->hits[0];
    EXPECT_EQ(forBall.collider, ground);
    EXPECT_EQ(forBall.object, &ground->object());
    EXPECT_TRUE(forBall.object->hasTag("Rock1"));
    EXPECT_EQ(forBall.body, nullptr);
    EXPECT_EQ(forBall.thisCollider, ball->object().get<Collider>());
    ASSERT_FALSE(forBall.contacts.empty());
    EXPECT_NEAR(forBall.contacts[0].normal.y, 1, 1e-3);
    EXPECT_NEAR(forBall.contacts[0].point.y, 0, 0.1);  // within one step of travel
    // Falling 2.5 m before touching: about sqrt(2·g·h) downwards.
    EXPECT_NEAR(forBall.relativeVelocity.y, -std::sqrt(2 * 9.81 * 2.5), 0.3);
    const Collision& forGround = gp->hits[0];
    EXPECT_EQ(forGround.collider, ball->object().get<Collider>());
    EXPECT_EQ(forGround.body, ball);
    EXPECT_NEAR(forGround.contacts[0].normal.y, -1, 1e-3);
    EXPECT_NEAR(forGround.relativeVelocity.y, -forBall.relativeVelocity.y, 1e-5);
}

// Each new touch is reported: a ball that is lifted off and dropped again hits twice.
TEST(Collision, ANewTouchAfterPartingIsReportedAgain) {
    PhysicsScene s;
    s.box("Ground", Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
    RigidBody* ball = s.ball("Ball", Vec3(0, 1, 0));
    ContactProbe* bp = s.probe(ball->object());
    s.steps(60);
    ball->transform().setPosition(Vec3(0, 2, 0));
    s.steps(60);
    EXPECT_EQ(bp->count("hit Ground"), 2);
}

// A box body driven into a static wall is stopped by it and hears of it once, however slowly it
// comes: a gentle bump counts as much as a crash.
TEST(Collision, ABumpIntoAWallIsReportedOnceAtAnySpeed) {
    for (float speed : {0.2f, 1.0f, 5.0f, 20.0f}) {
        SCOPED_TRACE("speed " + std::to_string(speed));
        PhysicsScene s;
        BoxCollider* wall = s.box("Wall", Vec3(0, 0, 3), Vec3(4, 4, 2));
        wall->object().setTag("Rock1");
        SceneObject* boat = s.object("Boat", Vec3(0, 0, 1 - 0.05f * speed));
        boat->add<BoxCollider>()->setSize(Vec3(1, 1, 2));
        auto* rb = boat->add<RigidBody>();
        rb->setUseGravity(false);
        rb->setVelocity(Vec3(0, 0, speed));
        ContactProbe* bp = s.probe(*boat);
        ContactProbe* wp = s.probe(wall->object());
        s.steps(20);
        EXPECT_LT(boat->transform().position().z, 1.0f + 0.02f);  // stopped at the wall's face
        EXPECT_LT(rb->velocity().z, 0.1f * speed);
        EXPECT_EQ(bp->lines, (std::vector<std::string>{"hit Wall"}));
        EXPECT_EQ(wp->lines, (std::vector<std::string>{"hit Boat"}));
        if (!bp->hits.empty()) {
            EXPECT_NEAR(bp->hits[0].contacts[0].normal.z, -1, 1e-3);
            EXPECT_NEAR(bp->hits[0].relativeVelocity.z, speed, 0.01f * speed);
        }
    }
}

// A mesh on a moving body collides as its convex hull: a unit cube made of triangles lands and
// rests on its face.
TEST(Collision, MeshOnAMovingBodyCollidesAsItsHull) {
    PhysicsScene s;
    s.box("Ground", Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
    auto cube = std::make_shared<PhysicsMesh>();
    for (int i = 0; i < 8; ++i)
        cube->positions.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
    cube->indices = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1, 2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
    SceneObject* crate = s.object("Crate", Vec3(0, 2, 0));
    crate->add<MeshCollider>()->setMesh(cube);
    auto* rb = crate->add<RigidBody>();
    ContactProbe* cp = s.probe(*crate);
    s.steps(120);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.03f);
    EXPECT_NEAR(rb->velocity().y, 0, 0.05f);
    EXPECT_EQ(cp->count("hit Ground"), 1);
}

// A kinematic body moved by game code pushes a dynamic one and both hear of it; it passes
// through static colliders without a word.
TEST(Collision, KinematicBodyPushesDynamicOnes) {
    PhysicsScene s;
    s.box("Wall", Vec3(0, 0, 3), Vec3(1));
    SceneObject* paddle = &s.box("Paddle", Vec3(-2, 0, 0), Vec3(0.5f, 2, 2))->object();
    paddle->add<RigidBody>()->setKinematic(true);
    RigidBody* ball = s.ball("Ball", Vec3(0, 0, 0), 1, false);
    ContactProbe* pp = s.probe(*paddle);
    ContactProbe* bp = s.probe(ball->object());
    pp->eachFrame = [&](ContactProbe&) { paddle->transform().translate(Vec3(0.05f, 0, 0), Space::World); };
    s.steps(40);
    EXPECT_GT(ball->velocity().x, 1.0f);
    EXPECT_EQ(bp->count("hit Paddle"), 1);
    EXPECT_EQ(pp->count("hit Ball"), 1);
    paddle->transform().setPosition(Vec3(0, 0, 3));  // into the static wall
    s.steps(5);
    EXPECT_EQ(pp->count("hit Wall"), 0);
}

}  // namespace
}  // namespace eng::test
