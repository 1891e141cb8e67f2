/*
 * Runs one engine per test and moves it on by hand, a sixtieth of a second with each call to
 * frame. A test stores its keys, network and ad state, opens a scene, then presses buttons and
 * reads objects by their path. Game state held in statics outlives an engine, so it is cleared
 * both before the systems are installed and when the test ends.
 */
#pragma once
// An engine set up as the headless runner sets it up, over the shipped scenes and the build's
// generated assets, with helpers to reach the screens' objects and to drive the network and the
// sandbox ad networks.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../PlayRig.h"
#include "app/common/Setup.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/net/NetSystem.h"
#include "engine/services/Services.h"
#include "engine/services/sandbox/SandboxNetworkB.h"
#include "engine/services/sandbox/SandboxNetworkC.h"
#include "engine/services/sandbox/SandboxStage.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/ads/AdManager.h"
#include "game/play/MainScript.h"
#include "game/state/StaticVariables.h"
#include "tests/game/LogTap.h"

namespace game::test {

inline eng::EngineConfig screensConfig() {
    eng::EngineConfig c;
    c.dataFolder = std::string(SEA_SOURCE_DIR) + "/assets";
    c.extraDataFolders.push_back(std::string(SEA_BINARY_DIR) + "/assets");
    c.headless = true;
    return c;
}

struct ScreenRig : ::testing::Test {
    static constexpr float kFrame = 1.0f / 60.0f;

    eng::Engine engine{screensConfig()};

    ScreenRig() {
        freshRun();
        installGameSystems(engine);
        engine.loadBuildList();
        network("wifi");
    }
    // The body runs before the members are destroyed, so the statics are reset while the engine
    // still exists.
    ~ScreenRig() override { freshRun(); }

    static void freshRun() {
        // The qualified name is needed: a plain freshRun() would find this member and call itself
        // without end.
        game::test::freshRun();
        AdManager::instance = nullptr;
    }

    void open(const std::string& scene) {
        // A failed ASSERT returns from this helper only, so the frame is skipped but the calling
        // test goes on.
        ASSERT_TRUE(engine.loadSceneNow(scene)) << scene;
        frame();
    }
    void frame() { engine.frame(kFrame); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // Rounds to whole frames, as truncating could lose one to float error: 0.1 s is 6 frames, 1.35
    // s is 81.
    void seconds(float s) { frames(static_cast<int>(std::lround(s / kFrame))); }

    eng::SceneObject* at(const std::string& path) const {
        eng::SceneObject* o = engine.findPath(path);
        EXPECT_NE(o, nullptr) << "no object at " << path;
        return o;
    }
    bool shown(const std::string& path) const { return at(path) && at(path)->activeInHierarchy(); }
    // Clicks without the pointer's hit testing, so a dialogue lying over the button does not stop
    // it.
    void press(const std::string& path) const { at(path)->get<eng::Button>()->click(); }
    bool pressable(const std::string& path) const { return at(path)->get<eng::Button>()->interactable(); }
    std::string text(const std::string& path) const { return at(path)->get<eng::Text>()->text; }
    float scaleX(const std::string& path) const { return at(path)->transform().localScale().x; }
    std::string scene() { return engine.activeScene().name(); }
    int key(const char* k) { return engine.prefs().getInt(k); }
    void setKey(const char* k, int v) { engine.prefs().setInt(k, v); }

    eng::Services& services() { return *eng::Services::of(engine); }
    void network(const std::string& how) {
        auto& r = engine.system<eng::NetSystem>()->reachability();
        // Whatever is neither "off" nor "carrier" counts as wifi.
        r.setOverride(how == "off" ? eng::NetworkReach::NotReachable
                                   : how == "carrier" ? eng::NetworkReach::ViaCarrierDataNetwork
                                                      : eng::NetworkReach::ViaLocalAreaNetwork);
    }
    // A rewarded video ready at one of the two networks the screens ask, or at neither.
    void rewardedVideo(bool ready) {
        // Network C is kept empty, so the outcome rests on network B alone.
        services().sandboxC()->setReady("rewardedVideo", false);
        services().networkB().start(services().config().networkBAppId(), services().config().networkBSignature());
        services().sandboxB()->setReady(eng::AdKindB::RewardedVideo, "Default", ready);
    }
};

}  // namespace game::test
