/*
 * Runs script command lines as text against the sandbox services of a headless engine and compares
 * the return value, the error text and the resulting service state. The fixture registers the
 * commands, splits each line into words and looks the first one up in the shared command table;
 * the rest become the arguments. Ads load, play and report as the tests step frames, so a wait
 * here is simulated time and not real time.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ScriptCommands.h"
#include "engine/services/ServiceScriptCommands.h"
#include "engine/services/Services.h"
#include "engine/services/sandbox/SandboxNetworkC.h"
#include "engine/services/sandbox/SandboxStage.h"

namespace eng::test {
namespace {

struct Runner : ::testing::Test {
    Engine engine{[] {
        EngineConfig c;
        c.dataFolder = std::string(SEA_SOURCE_DIR) + "/assets";
        return c;
    }()};
    // Initialised from engine, so engine has to stay declared above it.
    Services& services = Services::install(engine);
    std::string error;
    std::vector<std::string> output;

    Runner() { registerServiceScriptCommands(); }
    // Runs one script line such as "ads C rewardedVideo ready".
    bool run(const std::string& line) {
        std::istringstream in(line);
        std::vector<std::string> words;
        for (std::string w; in >> w;) words.push_back(w);
        // An unknown command returns false before error is cleared, so error then still holds the
        // text of an earlier run. A line without words makes at(0) throw.
        const ScriptCommands::Entry* e = ScriptCommands::get().find(words.at(0));
        if (!e) return false;
        error.clear();
        return e->run(engine, {words.begin() + 1, words.end()}, error, output);
    }
    // Steps frames of 0.02 s, 50 to the second; adding 0.5 makes the cast round to the nearest
    // frame. seconds(2) is 100 frames and seconds(0.02) is exactly one.
    void seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 50 + 0.5); ++i) engine.frame(0.02f);
    }
};

TEST_F(Runner, InstallReadsTheShippedFilesOnce) {
    EXPECT_EQ(&Services::install(engine), &services);
    EXPECT_NE(engine.system<NetSystem>(), nullptr);
    EXPECT_EQ(services.config().networkCGameId(), "1000001");
    EXPECT_FALSE(services.links().launching());  // a headless engine starts no browser
}

TEST_F(Runner, NetworkSwitchOverridesReachability) {
    ASSERT_TRUE(run("network off"));
    EXPECT_EQ(services.reachability().status(), NetworkReach::NotReachable);
    ASSERT_TRUE(run("network carrier"));
    EXPECT_EQ(services.reachability().status(), NetworkReach::ViaCarrierDataNetwork);
    ASSERT_TRUE(run("network wifi"));
    EXPECT_EQ(output.back(), "network: ViaLocalAreaNetwork");
    EXPECT_FALSE(run("network maybe"));
    EXPECT_EQ(error, "usage: network off|wifi|carrier|system");
}

TEST_F(Runner, ReadinessSwitchesAndShowChecks) {
    AdNetworkC& c = services.networkC();
    c.initialize(services.config().networkCGameId());
    services.networkB().start(services.config().networkBAppId(), services.config().networkBSignature());
    // Gives both networks time to load, so that the notready below turns off a placement that was
    // ready.
    seconds(2);
    ASSERT_TRUE(c.isReady("rewardedVideo"));
    ASSERT_TRUE(run("ads C rewardedVideo notready"));
    EXPECT_FALSE(c.isReady("rewardedVideo"));
    ASSERT_TRUE(run("ads B rewardedVideo ready"));
    EXPECT_TRUE(services.networkB().hasRewardedVideo());
    ASSERT_TRUE(run("ads B interstitial ready Level_End"));
    EXPECT_TRUE(services.networkB().hasInterstitial("Level_End"));
    // Readiness is kept per location: making Level_End ready leaves the default location without
    // an interstitial.
    EXPECT_FALSE(services.networkB().hasInterstitial());
    ASSERT_TRUE(run("ads A interstitial nofill"));
    EXPECT_FALSE(services.sandbox()->config().aInterstitial.fill);

    ASSERT_TRUE(run("ads C rewardedVideo ready"));
    ASSERT_TRUE(run("ads display 0"));  // stays until closed
    std::vector<ShowResult> results;
    c.show("rewardedVideo", ShowOptions{[&](ShowResult r) { results.push_back(r); }});
    // The onscreen and shown commands are checks: they return false with expected and actual
    // values in error when the state differs.
    EXPECT_TRUE(run("ads onscreen C rewardedVideo"));
    EXPECT_FALSE(run("ads onscreen none"));
    EXPECT_EQ(error, "on screen: C rewardedVideo, expected none");
    EXPECT_TRUE(run("ads shown C rewardedVideo 1"));
    EXPECT_FALSE(run("ads shown C rewardedVideo 2"));
    EXPECT_EQ(error, "ads C rewardedVideo shown 1 times, expected 2");
    // With a display time of 0, even 30 s must not end the ad or produce a result; the skip does
    // that, and its result is looked for one frame later.
    seconds(30);
    EXPECT_TRUE(results.empty());
    ASSERT_TRUE(run("ads skip"));
    seconds(0.02);
    EXPECT_EQ(results, (std::vector<ShowResult>{ShowResult::Skipped}));
    EXPECT_TRUE(run("ads onscreen none"));
    EXPECT_FALSE(run("ads close"));
    EXPECT_EQ(error, "no ad is on screen");
}

TEST_F(Runner, WrongLinesAreRefusedWithTheirUsage) {
    for (const char* line : {"ads", "ads D video ready", "ads A banner ready", "ads B banner ready",
                             "ads C rewardedVideo fill", "ads shown C", "ads shown C video many",
                             "ads display -1", "push", "push delivered lots", "link opened", "web serve x"}) {
        // The line is added to both messages because the loop would not otherwise tell which entry
        // failed.
        EXPECT_FALSE(run(line)) << line;
        EXPECT_FALSE(error.empty()) << line;
    }
}

TEST_F(Runner, AdsRunWhileTheGameIsPaused) {
    AdNetworkC& c = services.networkC();
    services.sandbox()->config().interstitialCapSeconds = 0;  // the refill is under test, not the cap
    c.initialize("1000001");
    seconds(2);
    // Scaled time stands still from here, so the ad can end and refill only if it counts unscaled
    // time. The extra 0.1 s below is five frames past the display time.
    engine.time().setTimeScale(0);
    c.show();
    double display = services.sandbox()->config().displaySeconds;
    seconds(display + 0.1);
    EXPECT_FALSE(c.isShowing());
    EXPECT_FALSE(c.isReady());
    seconds(1);  // the network's refill latency, also unscaled
    EXPECT_TRUE(c.isReady());
}

TEST_F(Runner, LinkAndPushChecks) {
    ASSERT_TRUE(services.links().open(services.config().privacyPolicyLink()));
    EXPECT_TRUE(run("link opened https://www.example.com/seachase/privacy.html"));
    EXPECT_FALSE(run("link opened https://www.example.com/other"));
    EXPECT_TRUE(run("push delivered 0"));
    // Nothing has been delivered yet, so there is no notification to open and the command has to
    // say so.
    EXPECT_FALSE(run("push open"));
    EXPECT_EQ(error, "no notification was shown");
}

}  // namespace
}  // namespace eng::test
