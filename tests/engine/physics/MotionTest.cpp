// Motion against closed-form answers, over a table of step lengths. The world steps with
// semi-implicit Euler (velocity first, then position with the new velocity), so after n steps of
// length dt under a constant acceleration a: v = a·n·dt and x = x0 + a·dt²·n(n+1)/2.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "PhysicsFixture.h"

namespace eng::test {
namespace {

class ClosedForm : public ::testing::TestWithParam<float> {
protected:
    float dt() const { return GetParam(); }
    // Steps in one second of simulated time.
    int n() const { return static_cast<int>(std::lround(1.0f / dt())); }
    double displacement(double a) const { return a * dt() * dt() * n() * (n() + 1) / 2.0; }
};

TEST_P(ClosedForm, FreeFall) {
    PhysicsScene s(dt());
    RigidBody* b = s.ball("Ball", Vec3(3, 100, -2), 2.0f);
    s.steps(n());
    const Vec3 p = b->transform().position();
    EXPECT_NEAR(p.y, 100 - displacement(9.81), 2e-3);
    EXPECT_NEAR(p.x, 3, 1e-6);
    EXPECT_NEAR(b->velocity().y, -9.81 * n() * dt(), 1e-3);
}

TEST_P(ClosedForm, ConstantForceGivesForceOverMass) {
    PhysicsScene s(dt());
    RigidBody* b = s.ball("Ball", Vec3(0), 2.0f, /*gravity=*/false);
    const Vec3 force(3, 0, -6);
    s.probe(b->object())->onStep = [&](ContactProbe&) { b->addForce(force); };
    s.steps(n());
    const Vec3 a = force / 2.0f;
    const Vec3 p = b->transform().position();
    EXPECT_NEAR(b->velocity().x, a.x * n() * dt(), 1e-4);
    EXPECT_NEAR(b->velocity().z, a.z * n() * dt(), 1e-4);
    EXPECT_NEAR(p.x, displacement(a.x), 1e-4);
    EXPECT_NEAR(p.z, displacement(a.z), 1e-4);
}

TEST_P(ClosedForm, DragDecaysExponentially) {
    PhysicsScene s(dt());
    RigidBody* b = s.ball("Ball", Vec3(0), 1.0f, /*gravity=*/false);
    b->setDrag(0.7f);
    b->setAngularDrag(1.5f);
    b->setVelocity(Vec3(4, 0, 0));
    b->setAngularVelocity(Vec3(0, 90, 0));
    s.steps(n());
    EXPECT_NEAR(b->velocity().x, 4 * std::exp(-0.7), 1e-4);
    EXPECT_NEAR(b->angularVelocity().y, 90 * std::exp(-1.5), 1e-3);
}

// A torque about +y, or the same turn from a push to the right at a point ahead of the centre of
// mass, swings the forward axis towards +x: the engine's left-handed convention.
TEST_P(ClosedForm, TurnAboutUpSwingsForwardTowardsRight) {
    for (bool atPoint : {false, true}) {
        SCOPED_TRACE(atPoint ? "force at a point" : "torque");
        PhysicsScene s(dt());
        // A ball of radius 0.5 m and 2 kg: I = 0.4·m·r² = 0.2 kg·m².
        RigidBody* b = s.ball("Ball", Vec3(0), 2.0f, /*gravity=*/false);
        s.probe(b->object())->onStep = [&](ContactProbe&) {
            if (atPoint)
                b->addForceAtPosition(Vec3(1, 0, 0), b->worldCenterOfMass() + Vec3(0, 0, 0.5f));
            else
                b->addTorque(Vec3(0, 0.5f, 0));
        };
        s.steps(n());
        const double alpha = 0.5 / 0.2;  // rad/s²
        const double angle = alpha * dt() * dt() * n() * (n() + 1) / 2.0;
        const Vec3 fwd = b->transform().forward();
        EXPECT_NEAR(fwd.x, std::sin(angle), 1e-3);
        EXPECT_NEAR(fwd.z, std::cos(angle), 1e-3);
        EXPECT_NEAR(b->angularVelocity().y, alpha * n() * dt() * kRadToDeg, 0.05);
        EXPECT_NEAR(b->velocity().x, atPoint ? 0.5 * n() * dt() : 0.0, 1e-4);
    }
}

INSTANTIATE_TEST_SUITE_P(StepLengths, ClosedForm, ::testing::Values(0.005f, 0.01f, 0.02f, 0.04f),
                         [](const ::testing::TestParamInfo<float>& step) {
                             return "Step" + std::to_string(std::lround(step.param * 1000)) + "ms";
                         });

// Forces added outside a step (here in frame moments of frames too short for a step) add up and
// act in the next step only.
TEST(Forces, AddedBetweenStepsActInTheNextStepThenClear) {
    PhysicsScene s(0.02f);
    RigidBody* b = s.ball("Ball", Vec3(0), 2.0f, /*gravity=*/false);
    int frame = 0;
    s.probe(b->object())->eachFrame = [&](ContactProbe&) {
        if (++frame == 1) {
            b->addForce(Vec3(4, 0, 0));
            b->addForce(Vec3(4, 0, 0));
        }
    };
    s.engine.frame(0.01f);  // no step yet
    EXPECT_EQ(b->velocity().x, 0);
    s.engine.frame(0.01f);  // one step with both pushes
    EXPECT_NEAR(b->velocity().x, 8.0 / 2.0 * 0.02, 1e-6);
    s.engine.frame(0.02f);  // nothing more pushes
    EXPECT_NEAR(b->velocity().x, 8.0 / 2.0 * 0.02, 1e-6);
}

// Frozen axes keep exactly the values they had, while everything pushes on the body.
TEST(Freeze, FrozenAxesStayExact) {
    struct Row {
        const char* name;
        int mask;
    };
    const Row rows[] = {
        {"position y", freeze::PositionY},
        {"position x and z", freeze::PositionX | freeze::PositionZ},
        {"rotation", freeze::Rotation},
        {"position y and rotation y", freeze::PositionY | freeze::RotationY},
        {"all", freeze::All},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PhysicsScene s;
        SceneObject* o = s.object("Crate", Vec3(1.25f, 3.5f, -2.75f));
        o->transform().setLocalEulerAngles(Vec3(10, 20, 30));
        auto* box = o->add<BoxCollider>();
        box->setSize(Vec3(1, 0.5f, 2));
        box->setCenter(Vec3(0.3f, 0, 0.2f));  // the centre of mass is off the origin
        auto* b = o->add<RigidBody>();
        b->setVelocity(Vec3(1, 2, 3));
        b->setAngularVelocity(Vec3(30, 40, 50));
        b->setConstraints(row.mask);
        s.probe(*o)->onStep = [&](ContactProbe&) {
            b->addForce(Vec3(3, 2, -1));
            b->addTorque(Vec3(0.3f, -0.2f, 0.5f));
        };
        const Vec3 p0 = o->transform().position();
        const Quat r0 = o->transform().rotation();
        s.steps(100);
        const Vec3 p = o->transform().position();
        const Quat r = o->transform().rotation();
        for (int axis = 0; axis < 3; ++axis) {
            if (row.mask & (freeze::PositionX << axis))
                EXPECT_EQ(p[axis], p0[axis]) << "axis " << axis;
            else
                EXPECT_NE(p[axis], p0[axis]) << "axis " << axis << " should have moved";
        }
        if ((row.mask & freeze::Rotation) == freeze::Rotation) {
            EXPECT_EQ(r.w, r0.w);
            EXPECT_EQ(r.x, r0.x);
            EXPECT_EQ(r.y, r0.y);
            EXPECT_EQ(r.z, r0.z);
        } else {
            EXPECT_GT(angleBetween(r, r0), 1.0f);
        }
        if (row.mask & freeze::RotationY) {
            EXPECT_EQ(b->angularVelocity().y, 0);
        }
    }
}

// A body released from kinematic control moves as game code last said, not at the speed of its
// last move by hand; told nothing, it starts at rest.
TEST(Kinematic, ReleasedBodyTakesTheVelocityGameCodeSet) {
    enum class Set { Nothing, WhileCarried, AfterRelease };
    struct Row {
        const char* name;
        Set set;
        Vec3 expected;
    };
    const Row rows[] = {
        {"velocity set after release", Set::AfterRelease, Vec3(0, 0, 1)},
        {"velocity set while carried", Set::WhileCarried, Vec3(0, 0, 1)},
        {"nothing set", Set::Nothing, Vec3(0)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PhysicsScene s;
        RigidBody* fish = s.ball("Fish", Vec3(0), 1, /*gravity=*/false);
        fish->setVelocity(Vec3(0, 3, 0));  // swimming up before it was caught
        s.steps(2);
        fish->setKinematic(true);
        s.steps(2);
        // Carried fast by hand: 0.5 m per 20 ms step.
        for (int i = 0; i < 3; ++i) {
            fish->transform().translate(Vec3(0.5f, 0, 0), Space::World);
            s.steps(1);
        }
        EXPECT_NEAR(fish->velocity().x, 25, 0.1f);  // the sweep's speed while carried
        if (row.set == Set::WhileCarried) fish->setVelocity(Vec3(0, 0, 1));
        fish->setKinematic(false);
        if (row.set == Set::AfterRelease) fish->setVelocity(Vec3(0, 0, 1));
        const Vec3 released = fish->transform().position();
        s.steps(1);
        EXPECT_NEAR(fish->velocity().x, row.expected.x, 1e-4);
        EXPECT_NEAR(fish->velocity().y, row.expected.y, 1e-4);
        EXPECT_NEAR(fish->velocity().z, row.expected.z, 1e-4);
        const Vec3 moved = fish->transform().position() - released;
        EXPECT_NEAR(moved.x, 0, 1e-4);
        EXPECT_NEAR(moved.y, 0, 1e-4);
        EXPECT_NEAR(moved.z, row.expected.z * s.step(), 1e-4);
    }
}

// Two runs of the same scene end in the same placements, bit for bit.
TEST(Determinism, SameInputsSameResults) {
    auto run = [] {
        PhysicsScene s;
        s.box("Ground", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
        std::vector<RigidBody*> bodies;
        for (int i = 0; i < 12; ++i) {
            RigidBody* b = s.ball("Ball" + std::to_string(i), Vec3(0.3f * (i % 3), 1 + 1.1f * i, 0.2f * (i % 4)));
            b->addTorque(Vec3(0.1f * i, 0, 0));
            bodies.push_back(b);
        }
        s.steps(150);
        std::vector<float> out;
        for (RigidBody* b : bodies) {
            const Vec3 p = b->transform().position();
            const Quat r = b->transform().rotation();
            out.insert(out.end(), {p.x, p.y, p.z, r.w, r.x, r.y, r.z});
        }
        return out;
    };
    EXPECT_EQ(run(), run());
}

}  // namespace
}  // namespace eng::test
