/*
 * Drives the script runner through single lines, whole scripts and command-line arguments, and
 * compares what it reports with exact error texts. Each fixture test builds an engine on the
 * sample data, loads the build list and hands the engine and the fixture's output stream to a
 * runner. Loading Play comes first in every script, since the later lines look up objects of that
 * scene.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "SampleBehaviours.h"
#include "app/runner/RunnerMain.h"
#include "app/runner/ScriptRunner.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RigidBody.h"
#include "engine/core/Registry.h"

namespace {

struct Runner : ::testing::Test {
    Runner() {
        // The test framework builds a new fixture for each test, so this runs once per TEST_F,
        // before that test creates its engine.
        sample::registerSampleTypes();
        cfg.dataFolder = SAMPLE_DATA_DIR;
    }
    eng::EngineConfig cfg;
    // Receives the runner's report. As a fixture member it outlives the runner that each test
    // creates locally.
    std::ostringstream out;
};

TEST(RunnerWords, QuotesAndComments) {
    // A # inside quotes belongs to the word; only the one outside them starts a comment.
    EXPECT_EQ(app::splitWords(R"(expect log "a # b" 2  # comment)"),
              (std::vector<std::string>{"expect", "log", "a # b", "2"}));
    // An empty pair of quotes must survive as an empty word, otherwise a script could not expect
    // an empty text.
    EXPECT_EQ(app::splitWords(R"(expect text X "")"), (std::vector<std::string>{"expect", "text", "X", ""}));
    EXPECT_TRUE(app::splitWords("   # only a comment").empty());
}

// Each check fails when it should, and says what it found.
struct FailCase {
    const char* line;
    // Compared with the whole of lastError, so any rewording of a runner message has to be
    // repeated here.
    const char* error;
};

TEST_F(Runner, ChecksFailWhenTheyShould) {
    // The order matters at the end: the until row lets time pass, so it comes last. Its 0.5 s
    // stays well inside the 2 s level, which keeps Play active as its message expects. In the
    // tolerance row the gap between 2 and 2.5 is 0.5, more than the allowed 0.4, so it still
    // fails.
    const FailCase cases[] = {
        {"expect scene Result", "active scene is 'Play', expected 'Result'"},
        {"expect active Canvas/Hidden true", "'Canvas/Hidden' is inactive"},
        {"expect active Nowhere true", "no object at 'Nowhere'"},
        {"expect text Canvas/WinButton Lose", "'Canvas/WinButton' shows \"Win\", expected \"Lose\""},
        {"expect interactable Canvas/LockedButton true", "'Canvas/LockedButton' is not interactable"},
        {"expect field Level LevelTimer.seconds 2.5", "LevelTimer.seconds is 2, expected 2.5"},
        {"expect field Level LevelTimer.seconds 2.5 0.4", "LevelTimer.seconds is 2, expected 2.5"},
        {"expect field Level LevelTimer.nothing 1", "LevelTimer has no field 'nothing'"},
        {"expect int ToatlEarning 500", "key \"ToatlEarning\" is 0, expected 500"},
        {"expect float speed 1 0.5", "key \"speed\" is 0.000000, expected 1"},
        {"expect log \"never said\"", "log has 0 line(s) equal to \"never said\", expected at least 1"},
        {"expect logcontains \"level\" 3", "log has 1 line(s) containing \"level\", expected 3"},
        {"expect state Missing 1", "no game-state field 'Missing'"},
        {"press Canvas/Hidden", "'Canvas/Hidden' has nothing to press"},
        {"call Level LevelTimer.Nope", "LevelTimer has no handler 'Nope'"},
        {"frobnicate", "unknown command 'frobnicate'"},
        {"until 0.5 scene Result", "after 0.5 s: active scene is 'Play', expected 'Result'"},
    };
    eng::Engine engine(cfg);
    ASSERT_TRUE(engine.loadBuildList());
    app::ScriptRunner runner(engine, out, {1.0f / 60.0f, false});
    ASSERT_TRUE(runner.runLine("load Play"));
    // The first frame makes LevelTimer log "level started", the single line that the logcontains
    // row counts.
    ASSERT_TRUE(runner.runLine("frames 1"));
    for (const auto& c : cases) {
        // A failed line leaves the runner usable, so all rows share one runner and one loaded
        // scene; lastError must be replaced by each new failure.
        EXPECT_FALSE(runner.runLine(c.line)) << c.line;
        EXPECT_EQ(runner.lastError(), c.error) << c.line;
    }
    // The tolerance makes a near value pass.
    EXPECT_TRUE(runner.runLine("expect field Level LevelTimer.seconds 2.3 0.5"));
}

// Numbers out of range or not finite are refused with the reason, never wrapped, rounded or
// run: nothing moves and nothing is stored.
TEST_F(Runner, RefusesNumbersOutOfRange) {
    // Several values are picked to look harmless once converted: 4294967297 is 2^32 + 1 and would
    // wrap to 1 in 32 bits, 4294967296 would wrap to 0, and 1e40 lies beyond the largest float,
    // about 3.4e38. By contrast 1e30 seconds is a valid number and is refused only for the frame
    // count it would need.
    const FailCase cases[] = {
        {"frames 4294967297", "usage: frames <count>, a whole number from 0 to 2147483647"},
        {"frames 1e3", "usage: frames <count>, a whole number from 0 to 2147483647"},
        {"seconds nan", "'nan' is not a number of seconds from 0 up"},
        {"seconds -1", "'-1' is not a number of seconds from 0 up"},
        {"seconds 1e30", "1e30 s is more frames than one run may have"},
        {"until -5 scene Play", "until: '-5' is not a number of seconds from 0 up"},
        {"until inf scene Result", "until: 'inf' is not a number of seconds from 0 up"},
        {"timescale inf", "usage: timescale <value>, a number from 0 to 100"},
        {"timescale -1", "usage: timescale <value>, a number from 0 to 100"},
        {"set int Coins 4294967296", "'4294967296' is not a whole number from -2147483648 to 2147483647"},
        {"set float speed nan", "'nan' is not a finite number"},
        {"set float speed 1e40", "'1e40' is not a finite number"},
        {"expect field Level LevelTimer.seconds 2 lots", "usage: expect field <path> <Type.field> <value> [tolerance]"},
        {"expect float speed 0 -1", "usage: expect float <key> <value> [tolerance]"},
        {"screen 0 600", "usage: screen <width> <height>, pixels from 1 to 16384"},
        {"touch down -1 5 5", "usage: touch down|move|up <finger> <x> <y>"},
        {"pointer nan 5", "usage: pointer <x> <y>"},
    };
    eng::Engine engine(cfg);
    ASSERT_TRUE(engine.loadBuildList());
    app::ScriptRunner runner(engine, out, {1.0f / 60.0f, false});
    ASSERT_TRUE(runner.runLine("load Play"));
    for (const auto& c : cases) {
        EXPECT_FALSE(runner.runLine(c.line)) << c.line;
        EXPECT_EQ(runner.lastError(), c.error) << c.line;
    }
    // Loading a scene does not count as a frame, so any value above 0 would come from a refused
    // frames, seconds or until line.
    EXPECT_EQ(runner.framesRun(), 0);
    // Asks whether the key exists instead of reading it: an absent key reads as 0, which is also
    // what a wrapped 4294967296 would have stored.
    EXPECT_FALSE(engine.prefs().hasKey("Coins"));
    EXPECT_FALSE(engine.prefs().hasKey("speed"));
    EXPECT_EQ(engine.time().timeScale(), 1);
}

// The command line refuses a frame time or seed it cannot use before anything runs.
TEST(RunnerOptions, RefusesBadFrameTimesAndSeeds) {
    // Besides non-numbers, the rows cover trailing text (0.02s), a finite positive frame time that
    // is still refused (5) and a seed too large for 32 bits.
    const std::vector<std::string> cases[] = {
        {"--frame-time", "inf"}, {"--frame-time", "nan"}, {"--frame-time", "0"}, {"--frame-time", "-0.02"},
        {"--frame-time", "0.02s"}, {"--frame-time", "5"}, {"--seed", "abc"}, {"--seed", "-1"},
        {"--seed", "99999999999"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"runner", c[0], c[1], "--quiet", "--script", "no-such-script.txt"};
        std::vector<char*> argv;
        // The pointers refer to the strings' own buffers, so args must not grow or go away before
        // runHeadless returns.
        for (auto& a : args) argv.push_back(a.data());
        EXPECT_EQ(app::runHeadless(static_cast<int>(argv.size()), argv.data(), nullptr, SAMPLE_DATA_DIR), 2)
            << c[0] << " " << c[1];
    }
}

// The reads a level designer checks a level by: placement, motion, the clock's rate, switches and
// the clip playing. Each passes on the truth and fails naming what it found.
TEST_F(Runner, ReadsPlacementMotionAndSwitches) {
    eng::Engine engine(cfg);
    ASSERT_TRUE(engine.loadBuildList());
    // Only this test needs bodies, colliders and clips, so only here are physics and animation
    // installed, before the buoy is given its components.
    eng::installPhysics(engine);
    eng::AnimationSystem::install(engine);
    app::ScriptRunner runner(engine, out, {1.0f / 60.0f, false});
    ASSERT_TRUE(runner.runLine("load Play"));
    eng::SceneObject* buoy = engine.createObject("Buoy");
    buoy->transform().setPosition({1, 2, 3});
    buoy->transform().setEulerAngles({0, 350, 0});
    auto* body = buoy->add<eng::RigidBody>();
    body->setUseGravity(false);
    // No line below runs a frame, so the buoy keeps its position at z = 3 although it has a speed
    // of 2 m/s.
    body->setVelocity({0, 0, 2});
    buoy->add<eng::BoxCollider>()->setEnabled(false);
    auto* anim = buoy->add<eng::Animation>();
    auto clip = std::make_shared<eng::AnimationClip>();
    clip->name = "bob";
    clip->length = 1;
    clip->finish();
    // The clip has to be in the list before play, which asks for it by name.
    anim->clips.push_back(clip);
    anim->play("bob");

    // The second row is off by 0.1 in z and passes through its tolerance of 0.2; the same 3.1
    // without a tolerance fails in the table below.
    const char* pass[] = {
        "expect position Buoy 1 2 3",
        "expect position Buoy 1 2 3.1 0.2",
        "expect rotation Buoy 0 -10 0",  // the same turn as 350
        "expect velocity Buoy 0 0 2",
        "expect timescale 1",
        "expect enabled Level LevelTimer true",
        "expect enabled Buoy BoxCollider false",
        "expect clip Buoy bob",
    };
    for (const char* line : pass) EXPECT_TRUE(runner.runLine(line)) << line << ": " << runner.lastError();

    // A turn of 10 is 20 degrees away from 350, so treating -10 and 350 as equal must not let it
    // through.
    const FailCase fail[] = {
        {"expect position Buoy 1 2 3.1", "'Buoy' is at (1, 2, 3), expected (1, 2, 3.1)"},
        {"expect rotation Buoy 0 10 0", "'Buoy' is turned (0, 350, 0), expected (0, 10, 0)"},
        {"expect velocity Level 0 0 0", "'Level' has no RigidBody"},
        {"expect velocity Buoy 0 0 1", "'Buoy' moves at (0, 0, 2) m/s, expected (0, 0, 1)"},
        {"expect timescale 0.5", "time scale is 1.000000, expected 0.5"},
        {"expect enabled Buoy RigidBody true", "RigidBody cannot be switched on or off"},
        {"expect enabled Level LevelTimer false", "LevelTimer on 'Level' is enabled"},
        {"expect clip Buoy swim", "'Buoy' plays \"bob\", expected swim"},
        {"expect clip Level bob", "'Level' has no Animation or Animator"},
    };
    for (const auto& c : fail) {
        EXPECT_FALSE(runner.runLine(c.line)) << c.line;
        EXPECT_EQ(runner.lastError(), c.error) << c.line;
    }
    // Switched off, the animation plays nothing.
    anim->setEnabled(false);
    // The component is still on the object, so the answer is "none" and not the missing-Animation
    // error.
    EXPECT_TRUE(runner.runLine("expect clip Buoy none")) << runner.lastError();
}

TEST_F(Runner, ScriptStopsAtTheFirstFailureNamingTheLine) {
    eng::Engine engine(cfg);
    ASSERT_TRUE(engine.loadBuildList());
    app::ScriptRunner runner(engine, out, {1.0f / 60.0f, false});
    // The third line fails and the fourth would have passed. A count of 0 passed checks therefore
    // shows that the run stopped there, and that load and frames are not counted as checks.
    EXPECT_FALSE(runner.runText("load Play\nframes 2\nexpect scene Result\nexpect scene Play\n", "t.txt"));
    EXPECT_NE(out.str().find("t.txt:3: FAILED: active scene is 'Play', expected 'Result'"), std::string::npos);
    EXPECT_EQ(runner.checksPassed(), 0);
}

TEST_F(Runner, CallsHandlersAndSetsFields) {
    eng::Engine engine(cfg);
    ASSERT_TRUE(engine.loadBuildList());
    app::ScriptRunner runner(engine, out, {1.0f / 60.0f, false});
    // With the length set to 100 s, one frame cannot run out the clock, so reaching Result proves
    // that the handler was called. That frame also lets the requested scene change happen, and the
    // last line confirms the win was stored even though Finish writes it after the request.
    ASSERT_TRUE(runner.runText("load Play\n"
                               "set field Level LevelTimer.seconds 100\n"
                               "call Level LevelTimer.Finish\n"
                               "frames 1\n"
                               "expect scene Result\n"
                               "expect int LevelSuccess 1\n"));
}

}  // namespace
