// The underwater view: the refraction plane and debris that ride the camera under the surface,
// the droplets once on surfacing, the switches that turn them off, scenes without the effect
// objects, the ambience loop and the pool of splash voices.

#include <gtest/gtest.h>

#include <set>

#include "tests/water/underwater/UnderwaterWorld.h"

namespace water::test {
namespace {

// Heights passed to cameraAt, measured from the undisturbed surface: the sign picks the side, so
// -3 is under it and 5 is over it.
constexpr float kUnder = -3, kOver = 5;

// One world is followed down and back up. It starts above water so that the parked state is known
// before the dive, and the return must restore it.
TEST(UnderwaterViewTest, UnderTheSurfaceThePlaneAndDebrisRideTheCamera) {
    UnderwaterWorld sea;
    sea.cameraAt(kOver);
    sea.seconds(1);
    EXPECT_FALSE(sea.refractRenderer()->enabled());
    EXPECT_EQ(sea.named("effect_refract_plane")->parent(), &sea.module->object()) << "parked above water";

    sea.cameraAt(kUnder);
    // Half a second is 30 frames at the 60 per second that seconds() counts, enough for the dive
    // to be noticed and the first specks to appear.
    sea.seconds(0.5f);
    EXPECT_GT(sea.module->currentTransitionDepth, 0);
    eng::SceneObject* plane = sea.named("effect_refract_plane");
    EXPECT_EQ(plane->parent(), &sea.camera->object());
    EXPECT_TRUE(sea.refractRenderer()->enabled());
    // The plane has to sit a little beyond the near clip distance, here by 0.15, or the camera
    // would cut it away.
    EXPECT_NEAR(plane->transform().localPosition().z, sea.camera->nearClip + 0.1f + 0.05f, 1e-4f);
    EXPECT_EQ(sea.refractRenderer()->sharedMaterial()->shader(), sea.module->shaderUnderwaterFX);
    // The surface's underwater look reaches the plane.
    const eng::Material& m = *sea.refractRenderer()->sharedMaterial();
    EXPECT_EQ(m.getColour("_DepthColorB"), sea.surface->underwaterColor);
    // The material carries ten times the surface's own value, so a change of scale on either side
    // shows up here.
    EXPECT_FLOAT_EQ(m.getFloat("_RefrSpeed"), sea.surface->underRefractionSpeed * 10);
    EXPECT_LT(m.getFloat("_transition"), 1.0f) << "the wash of diving fades";

    eng::ParticleSystem* debris = sea.particles("effect_underwater_debris");
    EXPECT_TRUE(sea.particleRendererOn("effect_underwater_debris"));
    EXPECT_TRUE(debris->isPlaying());
    EXPECT_GT(debris->particleCount(), 0u);
    // The dot product with the forward vector measures distance along the view axis only; an
    // offset to the side would not be noticed.
    const eng::Vec3 ahead = debris->transform().position() - sea.camera->transform().position();
    EXPECT_NEAR(glm::dot(ahead, sea.camera->transform().forward()), 40, 1e-3f) << "40 ahead of the camera";

    sea.cameraAt(kOver);
    sea.seconds(0.5f);
    EXPECT_FALSE(sea.refractRenderer()->enabled());
    EXPECT_FALSE(sea.particleRendererOn("effect_underwater_debris"));
    EXPECT_FALSE(debris->emissionEnabled) << "no specks are made for nobody";
    EXPECT_EQ(plane->parent(), &sea.module->object());
}

// The dive takes 24 frames and the surfacing 18, well inside a second. The size of the burst
// varies, so a range is checked, over four seeds.
TEST(UnderwaterViewTest, ADiveAndSurfacingWithinASecondPlaysTheDropletsOnce) {
    for (std::uint32_t seed : {1u, 2u, 3u, 4u}) {
        // The generator is shared, so it is seeded before the world is built; draws made during
        // setup then repeat for a given seed as well.
        eng::Random::shared().seed(seed);
        UnderwaterWorld sea;
        sea.cameraAt(kOver);
        sea.seconds(1);
        EXPECT_EQ(sea.particles("effect_dropletsParticle")->particleCount(), 0u) << "no droplets before any dive";
        sea.cameraAt(kUnder);
        sea.seconds(0.4f);
        sea.cameraAt(kOver);
        sea.seconds(0.3f);
        eng::ParticleSystem* drops = sea.particles("effect_dropletsParticle");
        eng::ParticleSystem* wash = sea.particles("effect_water_fade");
        const size_t first = drops->particleCount();
        EXPECT_GE(first, 60u) << seed;
        EXPECT_LE(first, 119u) << seed;
        EXPECT_EQ(wash->particleCount(), 1u) << seed;
        EXPECT_EQ(drops->object().parent(), &sea.camera->object());
        EXPECT_TRUE(sea.particleRendererOn("effect_dropletsParticle"));
        EXPECT_EQ(sea.named("effect_dropletsParticle")->get<eng::ParticleRenderer>()->material->shader(),
                  sea.module->shaderDropletsFX);
        // Staying up plays nothing more: the count only falls as drops run off.
        size_t last = first;
        // Each frame is compared with the one before, not with the first count. If 80 drops had
        // fallen to 50, a second burst back up to 70 would still pass against 80 but fails against
        // 50.
        for (int i = 0; i < 60; ++i) {
            sea.frame();
            EXPECT_LE(drops->particleCount(), last) << seed;
            last = drops->particleCount();
        }
        // The flag is static and outlives this world, so surfacing must have cleared it by the
        // time the drops run off.
        EXPECT_FALSE(UndaliaModule::doWaterTransition);
    }
}

TEST(UnderwaterViewTest, TheSwitchesTurnTheEffectsOff) {
    // The first two flags are the switches to set; planeUnder and droplets are what must be seen
    // during the dive and after surfacing.
    struct Row {
        const char* what;
        bool transition, underwaterFX;
        bool planeUnder, droplets;
    };
    const Row rows[] = {
        {"both on", true, true, true, true},
        {"transition off: no droplets", false, true, true, false},
        {"underwater view off: the plane stays parked, no transition runs", true, false, false, false},
    };
    for (const Row& r : rows) {
        // A fresh world for each row keeps droplets or a moved plane from one row out of the next,
        // and the switches are set before the dive.
        UnderwaterWorld sea;
        sea.module->enableTransition = r.transition;
        sea.module->enableUnderwaterFX = r.underwaterFX;
        sea.cameraAt(kOver);
        sea.seconds(1);
        sea.cameraAt(kUnder);
        sea.seconds(0.5f);
        EXPECT_EQ(sea.refractRenderer()->enabled(), r.planeUnder) << r.what;
        // Comparing two bools lets one line check both outcomes: on the camera when the plane is
        // expected, elsewhere when it is not.
        EXPECT_EQ(sea.named("effect_refract_plane")->parent() == &sea.camera->object(), r.planeUnder) << r.what;
        sea.cameraAt(kOver);
        sea.seconds(0.3f);
        EXPECT_EQ(sea.particles("effect_dropletsParticle")->particleCount() > 0, r.droplets) << r.what;
    }
}

// The rows cover a scene with none of the five objects and one where three exist by name only. The
// second must report just the two that are absent, and neither may crash.
TEST(UnderwaterViewTest, ASceneWithoutTheEffectObjectsSkipsThemWithOneLineEach) {
    struct Row {
        const char* effects;
        std::vector<const char*> missing;
    };
    const Row rows[] = {
        {R"({"objects": []})",
         {"effect_refract_plane", "effect_dropletsParticle", "effect_water_fade", "effect_underwater_debris", "_sound_effects"}},
        {R"({"objects": [{"name": "effect_refract_plane"}, {"name": "effect_dropletsParticle"}, {"name": "_sound_effects"}]})",
         {"effect_water_fade", "effect_underwater_debris"}},
    };
    for (const Row& r : rows) {
        // Made before the world, so that lines logged while the scene is set up are counted too.
        eng::LogCapture log;
        UnderwaterWorld sea(r.effects);
        // Going over, under and over again, then asking for a splash and quitting, gives the
        // module repeated occasions to miss each object; it may still log only once per name.
        sea.cameraAt(kOver);
        sea.seconds(1);
        sea.cameraAt(kUnder);
        sea.seconds(0.5f);
        sea.cameraAt(kOver);
        sea.seconds(0.5f);
        sea.module->AddSoundFX(nullptr, {0, 0, 0}, {0, 1, 1});
        sea.module->onQuit();
        // The total catches a line about an unexpected name, while the loop below catches one name
        // logged twice in place of another.
        EXPECT_EQ(log.count("UNDALIA: no \"", true), static_cast<int>(r.missing.size()));
        for (const char* name : r.missing) EXPECT_EQ(log.count(std::string("UNDALIA: no \"") + name + "\"", true), 1) << name;
    }
    // An object of that name without its parts is no effect either.
    eng::LogCapture log;
    UnderwaterWorld sea(R"({"objects": [{"name": "_sound_effects"}]})");
    sea.frame();
    EXPECT_EQ(log.count("UNDALIA: \"_sound_effects\" has no fx_soundModule; the water sounds are skipped"), 1);
}

// A single source serves both sides of the surface: the clip and volume change on it, from 0.35 of
// maxVolume above to the full maxVolume below.
TEST(UnderwaterViewTest, TheAmbienceLoopsAboveAndBelowAtTheTrackedObject) {
    UnderwaterWorld sea;
    sea.cameraAt(kOver);
    sea.seconds(1);
    fx_soundModule* sounds = sea.module->sndparentobj.get();
    ASSERT_NE(sounds, nullptr);
    eng::AudioSource* loop = sea.module->underSoundObject->get<eng::AudioSource>();
    EXPECT_EQ(loop->clip(), sounds->abovewaterSound);
    EXPECT_TRUE(loop->isPlaying());
    EXPECT_TRUE(loop->loop);
    EXPECT_FLOAT_EQ(loop->volume, sea.module->maxVolume * 0.35f);
    EXPECT_EQ(sea.module->underSoundObject->transform().position(), sea.camera->transform().position());

    sea.cameraAt(kUnder);
    sea.seconds(0.5f);
    EXPECT_EQ(loop->clip(), sounds->underwaterSound);
    EXPECT_TRUE(loop->isPlaying());
    EXPECT_FLOAT_EQ(loop->volume, sea.module->maxVolume);

    // Switched off while the camera is still under water, so the loop must stop because of the
    // switch and not because of a change of side.
    sea.module->playSounds = false;
    sea.seconds(0.1f);
    EXPECT_FALSE(loop->isPlaying());
}

// Ten voices exist but only 0 to 8 take turns. currentSound is the index of the next voice, so it
// moves on with each sound accepted.
TEST(UnderwaterViewTest, SplashesTakeTheVoicesInTurnAndTheLastIsNeverUsed) {
    UnderwaterWorld sea;
    sea.cameraAt(kOver);
    sea.seconds(1);
    ASSERT_EQ(sea.module->sndObjects.size(), 10u);
    // Finds a voice's place in the pool by pointer; -1 means the source is not from the pool,
    // which fails the comparison of the order below.
    auto voiceOf = [&](const eng::AudioSource* s) {
        for (size_t i = 0; i < sea.module->sndObjects.size(); ++i)
            if (sea.module->sndObjects[i]->get<eng::AudioSource>() == s) return static_cast<int>(i);
        return -1;
    };
    std::vector<int> used;
    for (int i = 0; i < 5; ++i) {
        sea.module->AddSoundFX(nullptr, {1, 0, 2}, {0, 1, 1});
        used.push_back(voiceOf(sea.module->useSoundAudioComponent.get()));
    }
    EXPECT_EQ(used, (std::vector<int>{0, 1, 2, 3, 4}));
    // With the five above this makes ten splashes: voices 0 to 8, then 0 again, which leaves 1 as
    // the next.
    for (int i = 0; i < 5; ++i) sea.module->AddSoundFX(nullptr, {1, 0, 2}, {0, 1, 1});
    EXPECT_EQ(sea.module->currentSound, 1) << "after entry 8 the pool starts again at 0";
    EXPECT_FALSE(sea.module->sndObjects[9]->get<eng::AudioSource>()->isPlaying());
    // The last clip of the list is never drawn.
    const auto& clips = sea.module->sndparentobj->defaultSplashSound;
    // Clips are kept by pointer, so repeated draws of one clip count once; forty splashes give
    // each clip that can be drawn a good chance to turn up.
    std::set<const eng::AudioClip*> drawn;
    for (int i = 0; i < 40; ++i) {
        sea.module->AddSoundFX(nullptr, {1, 0, 2}, {0, 1, 1});
        drawn.insert(sea.module->setstep.get());
    }
    // Must hold before the lines below: it keeps clips[0] and clips[1] in range and size() - 1
    // from wrapping round on an empty list.
    ASSERT_GE(clips.size(), 3u);
    EXPECT_EQ(drawn.size(), clips.size() - 1) << "every clip but the last, which repeats the first";
    EXPECT_TRUE(drawn.count(clips[0].get()) && drawn.count(clips[1].get()));
    // A voice plays the drawn splash where it was asked for.
    eng::AudioSource* v = sea.module->useSoundAudioComponent.get();
    EXPECT_EQ(v->object().transform().position(), eng::Vec3(1, 0, 2));
    EXPECT_TRUE(v->isPlaying());
    EXPECT_FALSE(v->loop);
    EXPECT_FLOAT_EQ(v->minDistance, 4);
    EXPECT_FLOAT_EQ(v->maxDistance, 20);
}

TEST(UnderwaterViewTest, UnderWaterASplashSoundsAtAQuarterPitchAndHalfVolume) {
    struct Row {
        const char* what;
        float cameraHeight;
        bool interaction;  // AddSound rather than AddSoundFX
        float pitch, volume;
    };
    const Row rows[] = {
        {"splash above", kOver, false, 1.2f, 0.8f},
        {"splash below", kUnder, false, 0.3f, 0.4f},
        {"interaction above: volume 0..10", kOver, true, 1.2f, 8.0f},
        {"interaction below", kUnder, true, 0.3f, 4.0f},
    };
    for (const Row& r : rows) {
        UnderwaterWorld sea;
        sea.cameraAt(r.cameraHeight);
        sea.seconds(1);
        if (r.interaction) sea.module->AddSound(0, {0, 0, 0}, {0, 1.2f, 0.8f});
        else sea.module->AddSoundFX(nullptr, {0, 0, 0}, {0, 1.2f, 0.8f});
        EXPECT_NEAR(sea.module->setpitch, r.pitch, 1e-5f) << r.what;
        EXPECT_NEAR(sea.module->setvolume, r.volume, 1e-5f) << r.what;
    }
    // Interaction sounds only while interaction is on; no sound at all while sounds are off.
    UnderwaterWorld sea;
    sea.seconds(1);
    sea.module->enableInteraction = false;
    sea.module->AddSound(0, {0, 0, 0}, {0, 1, 1});
    // An accepted sound would have moved currentSound to 1, so 0 shows that the request was
    // dropped before it took a voice.
    EXPECT_EQ(sea.module->currentSound, 0);
    sea.module->enableInteraction = true;
    sea.module->playSounds = false;
    sea.module->AddSoundFX(nullptr, {0, 0, 0}, {0, 1, 1});
    EXPECT_EQ(sea.module->currentSound, 0);
}

// Surfacing shortly before quitting leaves the droplets riding the camera, so onQuit has something
// to hand back.
TEST(UnderwaterViewTest, OnQuitThePlanesGoBackUnderTheModule) {
    UnderwaterWorld sea;
    sea.cameraAt(kOver);
    sea.seconds(1);
    sea.cameraAt(kUnder);
    sea.seconds(0.4f);
    sea.cameraAt(kOver);
    sea.seconds(0.2f);
    // Without this the checks after onQuit could pass with nothing having been moved.
    ASSERT_EQ(sea.named("effect_dropletsParticle")->parent(), &sea.camera->object());
    sea.module->onQuit();
    for (const char* name : {"effect_refract_plane", "effect_dropletsParticle", "effect_water_fade"})
        EXPECT_EQ(sea.named(name)->parent(), &sea.module->object()) << name;
}

}  // namespace
}  // namespace water::test
