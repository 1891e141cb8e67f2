#include <gtest/gtest.h>

#include <sstream>

#include "SampleBehaviours.h"
#include "app/runner/ScriptRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"

namespace {

struct Runner : ::testing::Test {
    Runner() {
        sample::registerSampleTypes();
        cfg.dataFolder = SAMPLE_DATA_DIR;
    }
    eng::EngineConfig cfg;
    std::ostringstream out;
};

TEST(RunnerWords, QuotesAndComments) {
    EXPECT_EQ(app::splitWords(R"(expect log "a # b" 2  # comment)"),
              (std::vector<std::string>{"expect", "log", "a # b", "2"}));
    EXPECT_EQ(app::splitWords(R"(expect text X "")"), (std::vector<std::string>{"expect", "text", "X", ""}));
    EXPECT_TRUE(app::splitWords("   # only a comment").empty());
}

// Each check fails when it should, and says what it found.
struct FailCase {
    const char* line;
    const char* error;
};

TEST_F(Runner, ChecksFailWhenTheyShould) {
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
    ASSERT_TRUE(runner.runLine("frames 1"));
    for (const auto& c : cases) {
        EXPECT_FALSE(runner.runLine(c.line)) << c.line;
        EXPECT_EQ(runner.lastError(), c.error) << c.line;
    }
    // The tolerance makes a near value pass.
    EXPECT_TRUE(runner.runLine("expect field Level LevelTimer.seconds 2.3 0.5"));
}

TEST_F(Runner, ScriptStopsAtTheFirstFailureNamingTheLine) {
    eng::Engine engine(cfg);
    ASSERT_TRUE(engine.loadBuildList());
    app::ScriptRunner runner(engine, out, {1.0f / 60.0f, false});
    EXPECT_FALSE(runner.runText("load Play\nframes 2\nexpect scene Result\nexpect scene Play\n", "t.txt"));
    EXPECT_NE(out.str().find("t.txt:3: FAILED: active scene is 'Play', expected 'Result'"), std::string::npos);
    EXPECT_EQ(runner.checksPassed(), 0);
}

TEST_F(Runner, CallsHandlersAndSetsFields) {
    eng::Engine engine(cfg);
    ASSERT_TRUE(engine.loadBuildList());
    app::ScriptRunner runner(engine, out, {1.0f / 60.0f, false});
    ASSERT_TRUE(runner.runText("load Play\n"
                               "set field Level LevelTimer.seconds 100\n"
                               "call Level LevelTimer.Finish\n"
                               "frames 1\n"
                               "expect scene Result\n"
                               "expect int LevelSuccess 1\n"));
}

}  // namespace
