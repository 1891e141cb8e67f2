/*
 * Drives ParticleSystem by hand, without drawing: emit or setParticles fills it, step moves time
 * on, and the particles are read back and compared with values worked out on paper. The fixture
 * starts from a quiet system, so whatever a test sees comes from what that test switched on. The
 * last test goes through whole engine frames instead, to cover the seed and the time scale.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/fx/FxTypes.h"
#include "engine/fx/ParticleSystem.h"

namespace eng::test {
namespace {

// Emission rate and start speed are zero and lifetimes are ten seconds, so particles neither
// appear, move nor die unless a test asks for it. The engine made the object and the component;
// the two pointers here are only borrowed and stay usable as long as the engine member lives.
struct Particles : ::testing::Test {
    Particles() {
        object = engine.createObject("Splash");
        ps = object->add<ParticleSystem>();
        ps->playOnAwake = false;
        ps->seed = 7;
        ps->startSpeed = {0, 0};
        ps->startLifetime = {10, 10};
        ps->emissionRate = 0;
    }
    Engine engine;
    SceneObject* object;
    ParticleSystem* ps;
};

TEST_F(Particles, WhatIsWrittenIsReadBackExactly) {
    ASSERT_EQ(ps->emit(5), 5);
    std::vector<Particle> live(ps->particleCount());
    ASSERT_EQ(ps->getParticles(live.data(), live.size()), 5u);
    for (size_t i = 0; i < live.size(); ++i) {
        Particle& p = live[i];
        const float f = static_cast<float>(i);
        p.position = {0.1f + f, -1e-7f, 12345.678f};
        p.velocity = {3.3f, -0.0f, f / 3};
        p.size = 0.5f + f * 0.01f;
        p.rotation = -370.25f;
        p.angularVelocity = 1e-3f * f;
        p.colour = {static_cast<std::uint8_t>(i), 254, 1, 128};
        p.remainingLifetime = 0.123f + f;
    }
    ps->setParticles(live);
    // The array is larger than the number of live particles on purpose: the return value must be
    // the 5 copied, not the 8 that would fit. The spare elements are cut off before the
    // comparison.
    std::vector<Particle> back(8);
    ASSERT_EQ(ps->getParticles(back.data(), back.size()), 5u);
    back.resize(5);
    EXPECT_EQ(back, live);
    EXPECT_EQ(ps->getParticles(back.data(), 2), 2u) << "a short array gets the oldest";

    // Particles written without lifetime go at the next step, the others move on.
    live[1].remainingLifetime = 0;
    ps->setParticles(live);
    ps->step(0.1f);
    EXPECT_EQ(ps->particleCount(), 4u);
    // Particle 0 moves 3.3 x 0.1 = 0.33 along x and its remaining life falls from 0.123 to 0.023.
    // It is still at index 0 after particle 1 has been removed, so the oldest stays in front.
    EXPECT_NEAR(ps->particles()[0].position.x, 0.1f + 0.33f, 1e-5);
    EXPECT_NEAR(ps->particles()[0].remainingLifetime, 0.023f, 1e-5);

    // At most the limit is kept.
    ps->maxParticles = 3;
    ps->setParticles(live);
    EXPECT_EQ(ps->particleCount(), 3u);
}

TEST_F(Particles, EmittingAtTheLimitGivesFewerAndNewestComeLast) {
    ps->maxParticles = 6;
    ps->startSize = {2, 2};
    EXPECT_EQ(ps->emit(4), 4);
    std::vector<Particle> live = ps->particles();
    // The mark shows the order after the next emit: it must still be at index 3, with the two new
    // particles of size 2 behind it at 4 and 5.
    live[3].size = 9;  // mark the newest
    ps->setParticles(live);
    // Four are asked for but only 6 - 4 = 2 places are free; emit returns what it really made. A
    // negative request makes none.
    EXPECT_EQ(ps->emit(4), 2);
    EXPECT_EQ(ps->emit(1), 0);
    ASSERT_EQ(ps->particleCount(), 6u);
    EXPECT_EQ(ps->particles()[3].size, 9);
    EXPECT_EQ(ps->particles()[5].size, 2);
    EXPECT_EQ(ps->emit(-3), 0);
}

TEST_F(Particles, MotionFollowsVelocityGravityAndSpin) {
    ps->gravityModifier = 0.5f;
    ps->emit(1);
    auto live = ps->particles();
    live[0].position = {0, 0, 0};
    live[0].velocity = {1, 10, 0};
    live[0].angularVelocity = 90;
    ps->setParticles(live);
    const float dt = 0.01f;
    // One second in 100 steps. Gravity at half strength takes 4.905 from the upward speed, which
    // leaves 5.095. The height comes to 10 - 2.477 = 7.523, while the exact integral would give
    // 7.5475. That gap is wider than the tolerance, so changing the order of the velocity and
    // position updates in step breaks this test.
    for (int i = 0; i < 100; ++i) ps->step(dt);
    const Particle& p = ps->particles()[0];
    EXPECT_NEAR(p.velocity.y, 10 - 0.5f * 9.81f * 1.0f, 1e-3);
    EXPECT_NEAR(p.position.x, 1.0f, 1e-4);
    // Velocity first, then position: the sum of 100 steps of 10 − 4.905 × k × dt.
    EXPECT_NEAR(p.position.y, 10.0f - 4.905f * 0.01f * 0.01f * 5050, 1e-3);
    EXPECT_NEAR(p.rotation, 90, 1e-3);
    EXPECT_NEAR(p.remainingLifetime, 9, 1e-4);
    // Together with the first 100 steps this makes ten seconds, the whole start lifetime.
    for (int i = 0; i < 900; ++i) ps->step(dt);
    EXPECT_EQ(ps->particleCount(), 0u) << "lifetime over";
}

TEST_F(Particles, RateBurstsCyclesAndSwitches) {
    ps->duration = 1;
    ps->emissionRate = 10;
    ps->bursts = {{0, 5}, {0.5f, 3}};
    struct Row {
        bool looping;
        bool emissionOn;
        int steps;  // of 0.05 s
        size_t expected;
        bool playingAfter;
    } rows[] = {
        {true, true, 19, 9 + 5 + 3, true},        // most of one cycle
        {true, true, 41, 20 + 10 + 6 + 5, true},  // into the third cycle, its burst at 0 included
        {false, true, 40, 10 + 5 + 3, false},     // once: emission ends with the cycle
        {true, false, 20, 0, true},               // emission off
    };
    for (const Row& r : rows) {
        // Each row has to begin with no particles and at the start of a cycle, because the
        // expected counts include the burst at time 0.
        ps->clear();
        ps->stop();
        ps->looping = r.looping;
        ps->emissionEnabled = r.emissionOn;
        ps->play();
        // No row runs longer than 2.05 s and particles live for 10, so the live count equals the
        // number emitted. For the second row that is 2.05 s x 10 = 20 by rate, three bursts of 5
        // at 0, 1 and 2 s, and two bursts of 3 at 0.5 and 1.5 s: 41.
        for (int i = 0; i < r.steps; ++i) ps->step(0.05f);
        SCOPED_TRACE(testing::Message() << "looping " << r.looping << " steps " << r.steps);
        EXPECT_EQ(ps->particleCount(), r.expected);
        EXPECT_EQ(ps->isPlaying(), r.playingAfter);
    }
    ps->emissionEnabled = false;
    EXPECT_EQ(ps->emit(2), 2) << "emission off still emits on demand";

    ps->emissionEnabled = true;
    ps->stop();
    const size_t before = ps->particleCount();
    ps->step(0.5f);
    EXPECT_EQ(ps->particleCount(), before) << "stopped: no more emission, the live ones stay";
    EXPECT_TRUE(ps->isAlive());
    ps->clear();
    EXPECT_FALSE(ps->isAlive());
}

TEST_F(Particles, WorldSpaceParticlesStayBehindLocalOnesMoveAlong) {
    object->transform().setPosition({10, 0, 0});
    object->transform().setEulerAngles({0, 90, 0});
    ps->startSpeed = {2, 2};
    ps->shape = ParticleShape::Box;
    // A box without extent leaves one possible spawn point, the object's own position, so position
    // and velocity can be compared exactly.
    ps->shapeBox = {0, 0, 0};

    ps->worldSpace = true;
    ps->emit(1);
    Particle w = ps->particles()[0];
    EXPECT_TRUE(approxEqual(w.position, {10, 0, 0}));
    EXPECT_TRUE(approxEqual(w.velocity, {2, 0, 0})) << "the object's forward, turned to +x";
    // Moving the object after the emission must not drag the particle along: it goes on from x =
    // 10 by 2 x 0.5 to 11.
    object->transform().setPosition({0, 0, 0});
    ps->step(0.5f);
    EXPECT_TRUE(approxEqual(ps->particles()[0].position, {11, 0, 0}));

    ps->clear();
    ps->worldSpace = false;
    ps->emit(1);
    // The object is still turned by 90 degrees, yet the stored velocity is not: in local
    // simulation the particle data stays in the system's own axes.
    EXPECT_TRUE(approxEqual(ps->particles()[0].velocity, {0, 0, 2})) << "local: along the system's own +z";
}

TEST_F(Particles, ShapesEmitWhereTheySay) {
    ps->startSpeed = {1, 1};
    ps->shapeRadius = 2;
    ps->shapeAngle = 30;
    ps->shapeBox = {2, 4, 6};
    for (ParticleShape shape : {ParticleShape::Cone, ParticleShape::Sphere, ParticleShape::Box}) {
        ps->clear();
        ps->shape = shape;
        ps->emit(200);
        for (const Particle& p : ps->particles()) {
            EXPECT_NEAR(glm::length(p.velocity), 1.0f, 1e-4);
            if (shape == ParticleShape::Cone) {
                EXPECT_NEAR(p.position.z, 0, 1e-6);
                EXPECT_LE(glm::length(p.position), 2.0f + 1e-4);
                // The velocity has length 1, so its z part is the cosine of the angle to the axis;
                // within 30 degrees that is at least 0.866.
                EXPECT_GE(p.velocity.z, std::cos(30 * kDegToRad) - 1e-4) << "inside the cone's angle";
            } else if (shape == ParticleShape::Sphere) {
                EXPECT_LE(glm::length(p.position), 2.0f + 1e-4);
                // Close to the centre the direction from it is too poorly defined to compare, and
                // at the centre itself normalize would divide by zero.
                if (glm::length(p.position) > 0.1f) {
                    EXPECT_GT(glm::dot(glm::normalize(p.position), p.velocity), 0.999f) << "outwards";
                }
            } else {
                // shapeBox holds full edge lengths centred on the origin, so 2, 4, 6 allows 1, 2
                // and 3 to either side.
                EXPECT_LE(std::abs(p.position.x), 1.0f);
                EXPECT_LE(std::abs(p.position.y), 2.0f);
                EXPECT_LE(std::abs(p.position.z), 3.0f);
                EXPECT_TRUE(approxEqual(p.velocity, {0, 0, 1}));
            }
        }
    }
}

TEST(ParticleScene, SeededSystemsRepeatAndAPausedGameFreezesThem) {
    registerFxTypes();
    // Each run has an engine of its own, so two runs share no state but the seed. The lambda
    // returns the particles by value, which lets them outlive that engine. Ten frames of 0.02 s at
    // 50 per second give the 10 particles expected below; at time scale 0 no time passes and none
    // appear.
    auto run = [](float timeScale) {
        Engine engine;
        auto* ps = engine.createObject("Spray")->add<ParticleSystem>();
        ps->seed = 42;
        ps->startSpeed = {1, 3};
        ps->startSize = {0.5f, 1.5f};
        ps->emissionRate = 50;
        ps->play();
        engine.time().setTimeScale(timeScale);
        for (int i = 0; i < 10; ++i) engine.frame(0.02f);
        return ps->particles();
    };
    auto a = run(1), b = run(1);
    ASSERT_EQ(a.size(), 10u);
    EXPECT_EQ(a, b);
    EXPECT_TRUE(run(0).empty());
}

}  // namespace
}  // namespace eng::test
