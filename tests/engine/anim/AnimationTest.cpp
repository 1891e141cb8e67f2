/*
 * Plays clips on scene objects and reads the pose back from their transforms, mostly the local x
 * of a child named "Arm". slide() makes clips whose x is easy to work out for a given time, and
 * the Animated fixture puts three of them on one body. Time moves on only through engine.frame(),
 * so the expected values follow from the sum of the frame lengths. The last test takes the same
 * component from a scene file and its clip files instead.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/anim/AnimTypes.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "tests/engine/io/TempFolder.h"

namespace eng::test {
namespace {

// Moves the child "Arm" along x from 0 to `to` over one second.
std::shared_ptr<AnimationClip> slide(const std::string& name, float to, AnimWrap wrap,
                                     AnimInterpolation interp = AnimInterpolation::Linear) {
    auto c = std::make_shared<AnimationClip>();
    c->name = name;
    c->wrap = wrap;
    AnimCurve curve;
    curve.path = "Arm";
    curve.interpolation = interp;
    curve.keys = {{0, {0, 0, 0}}, {1, {to, 0, 0}}};
    c->curves.push_back(curve);
    // Comes after the curves are in, since the length is worked out from the keys: in the rotation
    // test below, keys ending at 1 give a length of 1 that nobody set.
    c->finish();
    return c;
}

struct Animated : ::testing::Test {
    Animated() {
        AnimationSystem::install(engine);
        body = engine.createObject("Fisherman");
        arm = engine.createObject("Arm", body);
        anim = body->add<Animation>();
        // The clips end at different x, 1, -1 and 4, so the arm's position also tells which one
        // posed it.
        anim->clips = {slide("action2", 1, AnimWrap::Loop), slide("action6", -1, AnimWrap::Loop),
                       slide("emote8", 4, AnimWrap::Once)};
    }
    float armX() const { return arm->transform().localPosition().x; }
    Engine engine;
    SceneObject* body;
    SceneObject* arm;
    Animation* anim;
};

TEST_F(Animated, ClipsPlayByNameOneAtATime) {
    // The rows build on each other: each starts from whatever the row before left playing, so
    // their order matters.
    struct Step {
        const char* op;  // "play" or "stop"
        const char* clip;
        const char* playingAfter;  // "" = none
    } steps[] = {
        {"play", "action2", "action2"},
        {"stop", "action6", "action2"},  // stopping another clip leaves this one
        {"play", "action6", "action6"},  // playing one stops the other
        {"stop", "action2", "action6"},
        {"play", "action2", "action2"},
        {"stop", "action2", ""},
        {"play", "missing", ""},
    };
    // Set up before the loop, because its last row already asks for "missing". The call after the
    // loop asks again, and the count must still be 1.
    LogCapture log;
    for (const Step& s : steps) {
        if (std::string(s.op) == "play")
            anim->play(s.clip);
        else
            anim->stop(s.clip);
        engine.frame(0.1f);
        SCOPED_TRACE(std::string(s.op) + " " + s.clip);
        // Looks at every clip after each step, not just the one named, which is what shows that
        // two never play together.
        for (const char* name : {"action2", "action6", "emote8"})
            EXPECT_EQ(anim->isPlaying(name), std::string(name) == s.playingAfter) << name;
        EXPECT_EQ(anim->isPlaying(), std::string(s.playingAfter) != "");
    }
    EXPECT_FALSE(anim->play("missing"));
    EXPECT_EQ(log.count("no clip named 'missing'", true), 1) << "one line per unknown name";
}

TEST_F(Animated, PosesFollowTheKeysInScaledTime) {
    anim->play("action2");
    engine.frame(0.25f);
    EXPECT_FLOAT_EQ(armX(), 0) << "the first frame shows the first key";
    engine.frame(0.25f);
    // The first frame after play() shows time 0 whatever its length, so only the second frame's
    // 0.25 counts.
    EXPECT_NEAR(armX(), 0.25f, 1e-5);
    anim->play("action2");  // asking again every frame lets the clip go on
    engine.frame(0.5f);
    // 0.25 + 0.5 = 0.75; had the second play() started the clip over, the arm would be back at 0.
    EXPECT_NEAR(armX(), 0.75f, 1e-5);
    engine.frame(0.5f);
    // 0.75 + 0.5 = 1.25, which wraps to 0.25 in a clip one second long.
    EXPECT_NEAR(armX(), 0.25f, 1e-5) << "a looping clip wraps";

    engine.time().setTimeScale(0);
    engine.frame(0.5f);
    EXPECT_NEAR(armX(), 0.25f, 1e-5) << "a paused game holds the pose";
    // Put back to 1 before going on, or the frames below would add no time to the next clip.
    engine.time().setTimeScale(1);

    anim->play("emote8");  // once, to x = 4
    engine.frame(0.1f);
    engine.frame(0.5f);
    // The 0.1 frame only shows the first key, so the time is 0.5 and x is half of 4. The next
    // frame takes it to 1.2, past the end at 1, and the pose stays on the last key.
    EXPECT_NEAR(armX(), 2.0f, 1e-5);
    engine.frame(0.7f);
    EXPECT_NEAR(armX(), 4.0f, 1e-5) << "a clip that plays once ends on its last key";
    EXPECT_FALSE(anim->isPlaying("emote8"));
    engine.frame(0.5f);
    EXPECT_NEAR(armX(), 4.0f, 1e-5);

    anim->setEnabled(false);
    anim->play("action6");
    engine.frame(0.1f);
    engine.frame(0.5f);
    // An enabled animation would have reached -0.5 here, halfway through action6; 4 is what the
    // previous clip left behind.
    EXPECT_NEAR(armX(), 4.0f, 1e-5) << "a disabled animation poses nothing";
}

TEST_F(Animated, SmoothInterpolationAndRotations) {
    auto c = std::make_shared<AnimationClip>();
    c->name = "turn";
    AnimCurve pos;
    pos.path = "Arm";
    pos.interpolation = AnimInterpolation::Smooth;
    pos.keys = {{0, {0, 0, 0}}, {1, {1, 0, 0}}};
    AnimCurve rot;
    rot.property = AnimProperty::Rotation;  // on the object itself
    // From 350 to 30 is 40 degrees by way of 0, but 320 the other way. A quarter of the short way
    // is 10 degrees, giving 360 or 0, and half of it gives 10.
    rot.keys = {{0, {0, 350, 0}}, {1, {0, 30, 0}}};
    AnimCurve scale;
    scale.path = "Arm/Missing";  // skipped without harm
    scale.property = AnimProperty::Scale;
    scale.keys = {{0, {1, 1, 1}}};
    c->curves = {pos, rot, scale};
    c->finish();
    EXPECT_FLOAT_EQ(c->length, 1.0f);

    c->apply(*body, 0.25f);
    // With t = 0.25 that is 0.1875 − 0.03125 = 0.15625, where a linear curve would give 0.25.
    EXPECT_NEAR(armX(), 0.15625f, 1e-5);  // 3t² − 2t³
    EXPECT_NEAR(body->transform().localEulerAngles().y, 0.0f, 1e-3) << "turns the short way, through 0";
    c->apply(*body, 0.5f);
    EXPECT_NEAR(armX(), 0.5f, 1e-5);
    EXPECT_NEAR(body->transform().localEulerAngles().y, 10.0f, 1e-3);
    c->apply(*body, 7.0f);  // clamped to the end
    EXPECT_NEAR(armX(), 1.0f, 1e-5);
}

TEST_F(Animated, DefaultClipAndAnimatorSwitch) {
    // This clip is not in the clips list; play() without a name has to find it through
    // defaultClip.
    anim->defaultClip = slide("idle", 2, AnimWrap::Loop);
    EXPECT_TRUE(anim->play());
    EXPECT_TRUE(anim->isPlaying("idle"));
    anim->stop();
    EXPECT_FALSE(anim->isPlaying());

    SceneObject* button = engine.createObject("WatchAd");
    engine.createObject("Arm", button);
    auto* animator = button->add<Animator>();
    animator->clip = slide("pulse", 1, AnimWrap::Once);  // an animator loops whatever the clip says
    animator->speed = 2;
    for (int i = 0; i < 3; ++i) engine.frame(0.2f);
    // Three frames of 0.2 at speed 2 make 1.2, which wraps to 0.2. Here the first frame counts
    // too, unlike with Animation, where it only shows the first key.
    EXPECT_NEAR(animator->time(), 0.2f, 1e-5);
    animator->setEnabled(false);
    engine.frame(0.2f);
    EXPECT_NEAR(animator->time(), 0.2f, 1e-5) << "switched off, it holds";
    EXPECT_NEAR(button->findChild("Arm")->transform().localPosition().x, 0.2f, 1e-5);
    animator->setEnabled(true);
    engine.frame(0.2f);
    // Goes on from the held 0.2 and adds 0.2 · 2; a restart would give 0.4.
    EXPECT_NEAR(animator->time(), 0.6f, 1e-5);
}

TEST(AnimationScene, ClipFilesAndDefaultClipFromASceneFile) {
    // The type names must be registered before the scene is loaded, since the file asks for its
    // component by the name "Animation".
    registerAnimTypes();
    eng::test::TempFolder temp;  // its own folder: test programs of several builds may run at once
    const std::filesystem::path dir = temp.path();
    std::filesystem::create_directories(dir / "anim");
    std::filesystem::create_directories(dir / "scenes");
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete on disk before the engine reads them.
    std::ofstream(dir / "anim/walk.json") << R"({"wrap": "loop", "curves": [
        {"path": "Legs", "property": "position", "keys": [[0, [0, 0, 0]], [1, [0, 1, 0]]]}]})";
    std::ofstream(dir / "anim/idle.json") << R"({"name": "Idle", "wrap": "loop", "curves": [
        {"path": "Legs", "property": "scale", "keys": [[0, [1, 1, 1]], [2, [1, 3, 1]]]}]})";
    std::ofstream(dir / "scenes/s.json") << R"({"objects": [{"name": "Passenger",
        "children": [{"name": "Legs"}],
        "components": [{"type": "Animation", "fields": {
            "clips": [{"asset": "anim/walk.json"}], "defaultClip": {"asset": "anim/idle.json"}}}]}]})";
    EngineConfig cfg;
    cfg.dataFolder = dir.string();
    Engine engine(cfg);
    ASSERT_TRUE(engine.loadSceneFileNow("scenes/s.json"));
    auto* a = engine.find("Passenger")->get<Animation>();
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->isPlaying("Idle")) << "the default clip plays by itself";
    engine.frame(0.5f);
    engine.frame(0.5f);
    // The first frame shows time 0 and the second 0.5, a quarter of the way from 1 to 3 over two
    // seconds: 1 + 2 · 0.25 = 1.5.
    EXPECT_NEAR(engine.findPath("Passenger/Legs")->transform().localScale().y, 1.5f, 1e-5);
    EXPECT_TRUE(a->play("walk")) << "a clip without a name takes its file's";
}

}  // namespace
}  // namespace eng::test
