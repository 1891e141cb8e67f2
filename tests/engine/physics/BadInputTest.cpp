// Bad input: one log line naming the object, the body keeps its last good state, nothing breaks.

#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsFixture.h"
#include "engine/core/Log.h"

namespace eng::test {
namespace {

TEST(BadInput, MeshesWithoutUsableTrianglesAreLeftOut) {
    struct Row {
        const char* name;
        PhysicsMesh mesh;
        const char* says;
    };
    const Row rows[] = {
        {"empty", {}, "mesh has no triangles"},
        {"points only", {{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {}, {}}, "mesh has no triangles"},
        {"indices out of range", {{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {}, {0, 1, 7}}, "no triangle with valid indices"},
        {"degenerate", {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {}, {0, 1, 2}}, "no triangle with valid indices"},
        {"not finite", {{{0, 0, 0}, {NAN, 0, 0}, {0, 0, 1}}, {}, {0, 1, 2}}, "not finite"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PhysicsScene s;
        LogCapture log;
        SceneObject* o = s.object("Sea");
        o->setLayer(4);
        o->add<MeshCollider>()->setMesh(std::make_shared<PhysicsMesh>(row.mesh));
        RigidBody* ball = s.ball("Ball", Vec3(0, 1, 0));
        s.steps(30);
        EXPECT_EQ(log.count("object 'Sea': MeshCollider: ", true), 1);
        EXPECT_EQ(log.count(row.says, true), 1);
        EXPECT_LT(ball->transform().position().y, 0);  // fell through: the sea is not there
        RayHit hit;
        EXPECT_FALSE(s.world().raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), 100, hit, 1u << 4));
    }
}

TEST(BadInput, MismatchedTextureCoordinatesAreDroppedWithAWarning) {
    PhysicsScene s;
    LogCapture log;
    auto mesh = std::make_shared<PhysicsMesh>();
    mesh->positions = {{-1, 0, -1}, {1, 0, -1}, {0, 0, 1}};
    mesh->uvs = {{0, 0}};
    mesh->indices = {0, 2, 1};
    s.object("Sea")->add<MeshCollider>()->setMesh(mesh);
    RayHit hit;
    ASSERT_TRUE(s.world().raycast(Vec3(0, 1, 0), Vec3(0, -1, 0), 10, hit));
    EXPECT_EQ(hit.textureCoord, Vec2(0));
    EXPECT_EQ(log.count("object 'Sea': MeshCollider: texture coordinates (1) do not match", true), 1);
}

TEST(BadInput, BadMassAndDragAreRefused) {
    PhysicsScene s;
    RigidBody* b = s.ball("Ball", Vec3(0), 3.0f);
    LogCapture log;
    for (float m : {0.0f, -2.0f, NAN, INFINITY}) b->setMass(m);
    b->setDrag(-1);
    b->setAngularDrag(NAN);
    EXPECT_EQ(b->mass(), 3.0f);
    EXPECT_EQ(b->drag(), 0.0f);
    EXPECT_EQ(log.count("object 'Ball': rigid body mass", true), 4);
    EXPECT_EQ(log.count("object 'Ball': rigid body drag", true), 1);
    EXPECT_EQ(log.count("object 'Ball': rigid body angular drag", true), 1);
    // The body still falls as a 3 kg ball: a constant force gives F / 3.
    b->setUseGravity(false);
    s.probe(b->object())->onStep = [&](ContactProbe&) { b->addForce(Vec3(6, 0, 0)); };
    s.steps(10);
    EXPECT_NEAR(b->velocity().x, 2.0 * 10 * 0.02, 1e-5);
}

// A force that is not a number is refused: the body moves exactly like its twin that never got
// one, and a run of bad forces gives one line.
TEST(BadInput, ForcesThatAreNotNumbersLeaveTheBodyAlone) {
    PhysicsScene s;
    RigidBody* bad = s.ball("Bad", Vec3(0, 10, 0), 2);
    RigidBody* twin = s.ball("Twin", Vec3(5, 10, 0), 2);
    LogCapture log;
    s.probe(bad->object())->onStep = [&](ContactProbe&) {
        bad->addForce(Vec3(NAN, 0, 0));
        bad->addTorque(Vec3(0, INFINITY, 0));
        bad->addForceAtPosition(Vec3(1, 0, 0), Vec3(NAN));
        bad->addForce(Vec3(1, 0, 0));
    };
    s.probe(twin->object())->onStep = [&](ContactProbe&) { twin->addForce(Vec3(1, 0, 0)); };
    s.steps(20);
    const Vec3 d = bad->transform().position() - twin->transform().position();
    EXPECT_EQ(d, Vec3(-5, 0, 0));
    EXPECT_EQ(bad->transform().rotation(), twin->transform().rotation());
    // Each step's run of refusals ends with a good force, so each step logs its first refusal.
    EXPECT_EQ(log.count("object 'Bad': rigid body refused a force that is not a finite number"), 20);
    bad->setVelocity(Vec3(NAN));
    bad->setVelocity(Vec3(NAN));
    EXPECT_EQ(log.count("object 'Bad': rigid body refused a velocity", true), 1);
    EXPECT_TRUE(std::isfinite(bad->velocity().x));
}

// Game code teleporting a body to a position that is not a number: the body carries on from
// its last good placement and its transform is put back.
TEST(BadInput, PositionsThatAreNotNumbersKeepTheLastGoodPlacement) {
    PhysicsScene s;
    RigidBody* b = s.ball("Ball", Vec3(0, 10, 0));
    s.steps(5);
    const float yBefore = b->transform().position().y;
    LogCapture log;
    b->transform().setPosition(Vec3(NAN, 0, 0));
    s.steps(3);
    const Vec3 p = b->transform().position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_LT(p.y, yBefore);
    EXPECT_EQ(log.count("object 'Ball': placement is not a finite number; the rigid body keeps its last one"), 1);

    // A static collider moved to a bad place stays where it was.
    BoxCollider* wall = s.box("Wall", Vec3(0, 0, 5), Vec3(1));
    s.steps(1);
    wall->transform().setPosition(Vec3(INFINITY, 0, 0));
    s.steps(2);
    RayHit hit;
    ASSERT_TRUE(s.world().raycast(Vec3(0, 0, 0), Vec3(0, 0, 1), 10, hit));
    EXPECT_EQ(hit.object, &wall->object());
    EXPECT_EQ(log.count("object 'Wall': placement is not a finite number; the collider keeps its last one"), 1);
}

// A child collider whose parent gets a scale that is not a number: the body carries on.
TEST(BadInput, ScaleThatIsNotANumberUnderABody) {
    PhysicsScene s;
    LogCapture log;
    RigidBody* b = s.ball("Boat", Vec3(0, 10, 0));
    SceneObject* mast = s.object("Mast", Vec3(0, 1, 0), &b->object());
    SceneObject* flag = s.object("Flag", Vec3(0, 1, 0), mast);
    flag->add<BoxCollider>();
    s.steps(2);
    mast->transform().setLocalScale(Vec3(NAN, 1, 1));
    s.steps(5);
    EXPECT_TRUE(std::isfinite(b->transform().position().y));
    EXPECT_LT(b->transform().position().y, 10.0f);
    EXPECT_EQ(log.count("object 'Boat/Mast/Flag': placement under its rigid body is not a finite number", true), 1);
}

TEST(BadInput, ShapesWithoutSizeAreLeftOut) {
    PhysicsScene s;
    LogCapture log;
    s.box("Flat", Vec3(0), Vec3(1, 0, 1));
    s.object("Dot")->add<SphereCollider>()->setRadius(-1);
    auto* cap = s.object("Stick")->add<CapsuleCollider>();
    cap->setDirection(5);
    s.steps(1);
    EXPECT_EQ(log.count("object 'Flat': BoxCollider has no usable shape", true), 1);
    EXPECT_EQ(log.count("object 'Dot': SphereCollider has no usable shape", true), 1);
    EXPECT_EQ(log.count("object 'Stick': capsule direction 5", true), 1);
    EXPECT_EQ(cap->direction(), 1);
    s.steps(3);
    EXPECT_EQ(log.count("has no usable shape", true), 2);  // told once, not every step
}

}  // namespace
}  // namespace eng::test
