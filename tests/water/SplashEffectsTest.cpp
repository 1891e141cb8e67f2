/*
 * Runs splash emitters over a built sea and checks which particles come out, where, and how they
 * are held to the water. The manager copies its templates into live systems in the first frame; an
 * emitter then tests its rules against the water under it and, if they all pass, feeds the live
 * system it names. SplashSea sets this up, and the tests read the live particle lists after
 * stepping frames. The stagger offsets are static and shared by the whole process, so the fixture
 * resets them before any emitter exists.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/fx/ParticleSystem.h"
#include "tests/water/SeaWorld.h"
#include "water/UndaliaModuleFX.h"
#include "water/fx_EffectObject.h"

namespace water::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The sea with an effects manager holding one template per clamp kind given, and a place for
// emitters. The templates keep their particles long enough to be counted.
struct SplashSea {
    // Makes one template for each entry of clampKinds. With effectsParent false the object that
    // the copies are parked under is left out, and the manager then makes no copies.
    explicit SplashSea(std::vector<int> clampKinds = {0}, bool effectsParent = true) {
        // Every emitter of a process takes the next stagger step; each test starts from the first.
        fx_EffectObject::staggerOffset = 0;
        UndaliaModuleFX::staggerOffset = 0;
        eng::SceneObject& moduleObject = sea.module->object();
        if (effectsParent) sea.engine->createObject("_particle_effects", &moduleObject);
        eng::SceneObject* templates = sea.engine->createObject("_particle_templates", &moduleObject);
        // The templates hang under an inactive object and stay out of the scene; the copies, which
        // have another parent, are active.
        templates->setActive(false);
        manager = moduleObject.add<UndaliaModuleFX>();
        for (std::size_t i = 0; i < clampKinds.size(); ++i) {
            // The first template needs this exact name, because its copy is looked up as
            // "fx_ripples(Clone)".
            eng::SceneObject* t = sea.engine->createObject(i == 0 ? "fx_ripples" : "fx_system" + std::to_string(i), templates);
            auto* ps = t->add<eng::ParticleSystem>();
            // World space lets tests compare particle positions with scene positions directly.
            ps->worldSpace = true;
            ps->playOnAwake = false;
            // With no emission of its own, a system holds just the particles that an emitter or a
            // test put there, so counts can be compared exactly.
            ps->emissionRate = 0;
            ps->startSpeed = {0, 0};
            // No test runs for more than a few seconds, so a life of 100 s means that no particle
            // dies between two counts.
            ps->startLifetime = {100, 100};
            ps->seed = 7;
            // The two lists run in parallel: entry i of clampIndex is the clamp kind for template
            // i.
            manager->effectsSystems.emplace_back(ps);
            manager->clampIndex.push_back(clampKinds[i]);
        }
    }

    // systemIndex counts from 1 while live() counts from 0, so the default emitter feeds live(0).
    fx_EffectObject* emitter(const eng::Vec3& at, int systemIndex = 1) {
        eng::SceneObject* o = sea.engine->createObject("Emitter" + std::to_string(++emitters));
        o->transform().setPosition(at);
        auto* e = o->add<fx_EffectObject>();
        e->systemIndex = systemIndex;
        return e;
    }

    eng::ParticleSystem* live(int index) const { return manager->liveSystem(index); }
    void seconds(float s) {
        // Adding 0.5 rounds to the nearest whole frame: 0.3 s is 18 frames even if the float
        // division gives slightly less than 18.
        for (int i = 0, n = static_cast<int>(s / kFrame + 0.5f); i < n; ++i) sea.frame(kFrame);
    }

    SeaWorld sea;
    UndaliaModuleFX* manager = nullptr;
    int emitters = 0;
};

TEST(SplashEffects, ManagerParksNamedCopiesUnderItsEffectsObject) {
    SplashSea s({0, 1});
    // One frame is enough for the manager to make its copies, in the order of the templates.
    s.sea.frame();
    ASSERT_EQ(s.manager->fxObjects.size(), 2u);
    eng::SceneObject* ripples = s.manager->fxObjects[0];
    ASSERT_NE(ripples, nullptr);
    EXPECT_EQ(ripples->name(), "fx_ripples(Clone)");
    EXPECT_EQ(s.sea.engine->find("fx_ripples(Clone)"), ripples) << "the module looks the rings up by this name";
    EXPECT_EQ(ripples->parent()->name(), "_particle_effects");
    EXPECT_TRUE(ripples->activeInHierarchy());
    EXPECT_NEAR(ripples->transform().position().y, UndaliaModuleFX::kParkedDepth, 1e-3);
    EXPECT_EQ(s.sea.module->fxObject, s.manager);
}

TEST(SplashEffects, WithoutAnEffectsObjectNothingIsEmittedAndOneLineSaysSo) {
    SplashSea s({1}, false);
    std::vector<std::string> lines;
    // Keeps only the entries that name the manager, so other log output cannot upset the count.
    // The sink holds a reference to the local vector.
    const int sink = eng::Log::get().addSink([&](const eng::LogEntry& e) {
        if (e.text.find("UndaliaModuleFX") != std::string::npos) lines.push_back(e.text);
    });
    fx_EffectObject* e = s.emitter({0, 0, -30});
    s.seconds(1);
    // Removed before the checks: a failing ASSERT leaves the test at once, and the sink would then
    // outlive the vector it writes to.
    eng::Log::get().removeSink(sink);
    EXPECT_TRUE(s.manager->fxObjects.empty());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("_particle_effects"), std::string::npos) << lines[0];
    EXPECT_TRUE(e->rulepass) << "the rules still run";
    EXPECT_EQ(s.manager->liveSystem(0), nullptr);
}

TEST(SplashEffects, EmitterWithoutRulesEmitsThirtyTimesASecond) {
    SplashSea s;
    fx_EffectObject* e = s.emitter({0, 0.5f, -30});
    s.seconds(0.5f);  // past the staggered start
    // Particles from the first half second are still alive later, so the rate comes from the
    // difference: 30 a second for 2 s is 60, with one either way for where the interval falls.
    const std::size_t before = s.live(0)->particleCount();
    s.seconds(2);
    const std::size_t emitted = s.live(0)->particleCount() - before;
    EXPECT_GE(emitted, 59u);
    EXPECT_LE(emitted, 61u);
    EXPECT_TRUE(e->rulepass);
}

// Feeds the rule check by hand on an emitter that belongs to no engine. A positive depth means
// that the emitter is under the surface. For kind 4 a speed of 0.6 beats rule 0's threshold of
// 0.5, but not the 2 that rule 1 falls back on. Kinds 5 and 6 fail exactly at their threshold, and
// kind 3 accepts 0.1 but not 0.15 on either side of the surface.
TEST(SplashEffects, RuleKindsAgainstTheWaterUnderTheEmitter) {
    fx_EffectObject e;
    e.speedThreshold = 2;
    e.effectData = {0.5f};  // rule 0 has a threshold; rule 1 falls back on speedThreshold
    struct Row { int kind; float over, depth, speed; int number; bool pass; };
    const Row rows[] = {
        {0, 0, 0, 0, 0, true},       // none passes even away from water
        {1, 1, 0.01f, 0, 0, true},   {1, 1, 0, 0, 0, false},
        {2, 1, 0, 0, 0, true},       {2, 1, -3, 0, 0, true},     {2, 1, 0.01f, 0, 0, false},
        {3, 1, 0.1f, 0, 0, true},    {3, 1, -0.1f, 0, 0, true},
        {3, 1, 0.15f, 0, 0, false},  {3, 1, -0.15f, 0, 0, false},
        {4, 1, 0, 0.6f, 0, true},    {4, 1, 0, 0.6f, 1, false},  {4, 1, 0, 2.5f, 1, true},
        {5, 1, 0, 0.4f, 0, true},    {5, 1, 0, 0.5f, 0, false},
        {6, 1, 0.6f, 0, 0, true},    {6, 1, 0.5f, 0, 0, false},
        {7, 1, 0.4f, 0, 0, true},    {7, 1, 3, 0, 1, false},
        {1, 0, 1, 0, 0, false},      {2, 0, -1, 0, 0, false},    {3, 0.5f, 0, 0, 0, false},
        {4, 0, 0, 9, 0, false},      // every kind but none needs water below
        {8, 1, 0, 0, 0, false},      {-1, 1, 0, 0, 0, false},    // unknown kinds never pass
    };
    for (const Row& r : rows) {
        e.isOverWater = r.over;
        e.currentWaterPos = r.depth;
        e.currentSpeed = r.speed;
        EXPECT_EQ(e.CheckRules(r.kind, r.number), r.pass)
            << "kind " << r.kind << " over " << r.over << " depth " << r.depth << " speed " << r.speed;
    }
}

TEST(SplashEffects, RulesAreAllNeededAndAwayFromWaterNothingIsEmitted) {
    SplashSea s;
    // Above the sea and still: "above water" would pass, "faster than 1 m/s" does not.
    fx_EffectObject* e = s.emitter({0, 3, -30});
    // Otherwise the first update would see a move of sqrt(9 + 900) = 30.1 m in one frame, about
    // 1,809 m/s. Standing still keeps the last speed, so the speed rule would go on passing.
    e->savePos = {0, 3, -30};  // no jump from the origin at the first update
    // Rule i takes its threshold from effectData[i], so kind 4 is tested against 1 m/s here.
    e->ruleIndex = {2, 4};
    e->effectData = {0, 1};
    s.seconds(1);
    EXPECT_FALSE(e->rulepass);
    EXPECT_EQ(s.live(0)->particleCount(), 0u);
    // Moving at 3 m/s (0.05 m a frame) both pass.
    for (int i = 0; i < 30; ++i) {
        e->transform().setPosition(e->transform().position() + eng::Vec3(0, 0, 0.05f));
        s.sea.frame(kFrame);
    }
    // ruleCKNum counts the rules that passed; rulepass needs it to reach the number of rules.
    EXPECT_EQ(e->ruleCKNum, 2);
    EXPECT_TRUE(e->rulepass);
    EXPECT_GT(s.live(0)->particleCount(), 0u);
    // With no sea at all the same emitter fails, though still moving.
    s.sea.surface->object().setActive(false);
    const std::size_t before = s.live(0)->particleCount();
    // 12 frames are 0.2 s, enough for the emitter to check its rules again without the sea.
    for (int i = 0; i < 12; ++i) {
        e->transform().setPosition(e->transform().position() + eng::Vec3(0, 0, 0.05f));
        s.sea.frame(kFrame);
    }
    EXPECT_EQ(e->isOverWater, 0);
    EXPECT_EQ(e->ruleCKNum, 0) << "the speed rules need water too";
    EXPECT_FALSE(e->rulepass);
    EXPECT_EQ(s.live(0)->particleCount(), before);
}

TEST(SplashEffects, FirstUpdateMeasuresSpeedFromTheOriginAndStillnessKeepsIt) {
    SplashSea s;
    fx_EffectObject* e = s.emitter({30, 0, 40});
    s.sea.frame(kFrame);
    // The staggered start has not let the emitter update yet.
    EXPECT_EQ(e->currentSpeed, 0);
    s.seconds(0.3f);
    // The saved position starts at the origin, sqrt(30² + 40²) = 50 m away, and the distance is
    // divided by one frame: 50 * 60 = 3,000 m/s.
    EXPECT_NEAR(e->currentSpeed, 50 / kFrame, 1);
    EXPECT_EQ(e->savePos, eng::Vec3(30, 0, 40));
    // Moved 0.5 m between updates: the speed is over the frame, not the update interval.
    e->transform().setPosition({30, 0, 40.5f});
    s.seconds(0.1f);
    // 0.5 m over one frame is 30 m/s; divided by the 0.1 s that passed it would be 5.
    EXPECT_NEAR(e->currentSpeed, 0.5f / kFrame, 0.01f);
    s.seconds(0.5f);
    EXPECT_NEAR(e->currentSpeed, 0.5f / kFrame, 0.01f) << "standing still keeps the last speed";
}

TEST(SplashEffects, EmitterBeyondItsDistanceIsFrozen) {
    SplashSea s;
    // The distance is sqrt(12² + 240²) = 240.3 m, beyond the default limit but inside the 300 set
    // further down.
    fx_EffectObject* e = s.emitter({0, 0, 200});  // the camera is at (0, 12, -40)
    s.seconds(1);
    EXPECT_EQ(e->timerAudio, 0);
    // A frozen emitter does not even record where it is, so its saved position is still the
    // origin.
    EXPECT_EQ(e->savePos, eng::Vec3(0, 0, 0));
    EXPECT_EQ(s.live(0)->particleCount(), 0u);
    e->effectDistance = 300;
    s.seconds(0.1f);
    EXPECT_GT(s.live(0)->particleCount(), 0u);
}

TEST(SplashEffects, RotationsFollowTheHeadingOnlyWithClampRot) {
    for (bool clampRot : {false, true}) {
        SplashSea s;
        fx_EffectObject* e = s.emitter({0, 0.5f, -30});
        e->transform().setEulerAngles({0, 70, 0});
        e->clampRot = clampRot;
        s.seconds(1.5f);
        const auto& particles = s.live(0)->particles();
        ASSERT_GT(particles.size(), 20u);
        bool spread = false;
        for (const eng::Particle& p : particles) {
            // The rotation each was given, before it spun for its age.
            const float given = p.rotation - p.angularVelocity * (p.startLifetime - p.remainingLifetime);
            if (clampRot) {
                EXPECT_NEAR(given, 160, 0.5f);  // float ages over a long life
            } else {
                // Without clampRot the rotation is drawn from -30 to 10 degrees, with half a
                // degree of slack for the float error in the age.
                EXPECT_GE(given, -30.5f);
                EXPECT_LE(given, 10.5f);
                spread = spread || std::abs(given - particles.front().rotation) > 0.1f;
            }
        }
        EXPECT_EQ(spread, !clampRot) << "random rotations differ from one another";
    }
}

TEST(SplashEffects, EmissionPlacesSizesAndLaunchesTheParticles) {
    SplashSea s;
    fx_EffectObject* e = s.emitter({0, -0.5f, -30});
    e->emitAtWaterLevel = true;
    e->effectSize = {2, 2};
    // Any draw from this range rounds down to 3, which makes the random count predictable.
    e->emitNum = {3, 3.9f};
    e->directionMultiplier = 4;
    e->speedThreshold = 0;
    e->tintCol = {1, 0.5f, 1, 0.5f};
    s.seconds(0.3f);  // the first update also measures a large speed from the origin
    ASSERT_GE(s.live(0)->particleCount(), 3u);
    EXPECT_EQ(e->emitN, 3) << "drawn and rounded down";
    const float surface = s.sea.module->UndaliaGetHeight({0, 0, -30}, "surfaceLevel");
    // New particles go at the end of the list, so this is the latest one.
    const eng::Particle& p = s.live(0)->particles().back();
    const float age = p.startLifetime - p.remainingLifetime;
    // Taking velocity times age off the height gives the launch height: surface + 0.01 + 0.8 for
    // an effect size of 2.
    EXPECT_NEAR(p.position.y - p.velocity.y * age, surface + 0.01f + 2 * 0.4f, 0.01f);
    EXPECT_NEAR(p.position.x, 0, 0.2f + 1e-4f);
    EXPECT_GE(p.size, 1.0f);
    EXPECT_LE(p.size, 1.5f);
    EXPECT_NEAR(p.velocity.y, 4, 1e-4) << "with no threshold a moving emitter launches at full speed";
    // Half intensity is 0.5 * 255 = 127.5, which rounds to 128.
    EXPECT_EQ(p.colour, (eng::Colour32{255, 128, 255, 128}));
}

// AddFX takes the copy's index counted from 0. It emits as many particles as fit, then writes its
// values over the last n entries whether or not they are new. With 3 of 4 places taken and 2 asked
// for, one is added and entries 2 and 3 are rewritten, so entry 2 is an older particle that moves.
TEST(SplashEffects, AddFXOnAFullSystemRewritesItsNewestEntries) {
    SplashSea s;
    s.sea.frame();
    eng::ParticleSystem* ps = s.live(0);
    ps->maxParticles = 4;
    ps->emit(3);
    s.sea.module->AddFX(0, {1, 2, 3}, 2, 0.5f, 45, 90, {0, 1, 0}, {1, 1, 1, 1});
    ASSERT_EQ(ps->particleCount(), 4u) << "one more fitted";
    const auto& p = ps->particles();
    EXPECT_NE(p[1].position, eng::Vec3(1, 2, 3));
    for (int i : {2, 3}) {
        EXPECT_EQ(p[i].position, eng::Vec3(1, 2, 3)) << i;
        EXPECT_EQ(p[i].size, 0.5f);
        EXPECT_EQ(p[i].rotation, 45);
        EXPECT_EQ(p[i].angularVelocity, 90);
    }
    EXPECT_TRUE(ps->isPlaying());
    // Indices that name no copy stop at once.
    s.sea.module->AddFX(1, {0, 0, 0}, 2, 1, 0, 0, {0, 0, 0}, {1, 1, 1, 1});
    s.sea.module->AddFX(-1, {0, 0, 0}, 2, 1, 0, 0, {0, 0, 0}, {1, 1, 1, 1});
    EXPECT_EQ(ps->particleCount(), 4u);
}

TEST(SplashEffects, ClampingHoldsParticlesToTheSurfaceOrToMinusTwoWhereThereIsNone) {
    struct Row { int kind; float from; float overSea; float overNothing; };
    // Over the sea the answer is the wavy surface ± 0.2; over no surface the query answers −2.
    const Row rows[] = {{1, 5, 0.2f, -1.8f}, {1, -9, 0.2f, -1.8f}, {2, 5, -0.2f, -2.2f}, {2, -9, -9, -9},
                        {3, -9, 0.2f, -1.8f}, {3, 5, 5, 5}, {0, 5, 5, 5}};
    for (const Row& r : rows) {
        for (bool sea : {true, false}) {
            SplashSea s({r.kind});
            s.sea.frame();
            // Switched off only after the first frame, which made the live copy.
            if (!sea) s.sea.surface->object().setActive(false);
            eng::ParticleSystem* ps = s.live(0);
            ps->emit(1);
            // The list is edited as a copy and handed back through setParticles.
            std::vector<eng::Particle> p = ps->particles();
            p[0].position = {3, r.from, -20};
            ps->setParticles(p);
            // Called directly rather than through a frame, so neither the particle nor the waves
            // move between the clamp and the height query.
            s.manager->ClampSystems();
            const float surface = sea ? s.sea.module->UndaliaGetHeight({3, 0, -20}, "surfaceLevel") : 0.0f;
            // In the table an overSea of 0.2 or -0.2 is an offset from the surface, and any other
            // value is a plain height. A new row cannot use those two as plain heights.
            const float want = sea && (r.overSea == 0.2f || r.overSea == -0.2f) ? surface + r.overSea
                                                                                : (sea ? r.overSea : r.overNothing);
            EXPECT_NEAR(ps->particles()[0].position.y, want, 1e-4) << "kind " << r.kind << " from " << r.from
                                                                   << (sea ? " over the sea" : " over nothing");
            EXPECT_EQ(ps->particles()[0].position.x, 3);
        }
    }
}

}  // namespace
}  // namespace water::test
