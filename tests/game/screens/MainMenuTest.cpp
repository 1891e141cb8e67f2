// The main menu: the control-mode switch and its reset, the sound switch, the dialogues, the play
// button and the push sequence.

#include <nlohmann/json.hpp>

#include "ScreenRig.h"
#include "game/state/StaticVariables.h"
#include "engine/ui/Text.h"
#include "game/kit/DevMenu.h"
#include "game/kit/Toast.h"
#include "game/kit/ScreenKit.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/services/UtcDateTime.h"
#include "engine/services/sandbox/SandboxPush.h"
#include "game/audio/AudioScript.h"
#include "game/screens/GameControllerExample.h"

namespace game::test {
namespace {

using MainMenuScreen = ScreenRig;

TEST_F(MainMenuScreen, TiltThenBackToTheMenuIsSteeringAgain) {
    open("MainMenu");
    EXPECT_EQ(key("Steering"), 1);
    EXPECT_EQ(key("Tilt"), 0);
    press("Canvas/SettingDialogue/Steering");  // the steering face switches to tilt
    EXPECT_EQ(key("Steering"), 0);
    EXPECT_EQ(key("Tilt"), 2);
    EXPECT_TRUE(shown("Canvas/SettingDialogue/Tilt"));
    EXPECT_FALSE(shown("Canvas/SettingDialogue/Steering"));
    press("Canvas/Play");
    frame();
    EXPECT_EQ(scene(), "LevelSelection");
    EXPECT_EQ(key("Tilt"), 2);  // the play scene would have read tilt
    open("MainMenu");
    EXPECT_EQ(key("Steering"), 1);
    EXPECT_EQ(key("Tilt"), 0);
}

TEST_F(MainMenuScreen, DialoguesOpenAndCloseByScaling) {
    open("MainMenu");
    for (int round = 0; round < 2; ++round) {
        press("Canvas/Settings");
        seconds(0.6f);
        EXPECT_NEAR(scaleX("Canvas/SettingDialogue"), 0.6f, 1e-4f);
        press("Canvas/SettingDialogue/Close");
        seconds(0.6f);
        EXPECT_NEAR(scaleX("Canvas/SettingDialogue"), 0.0f, 1e-4f);
    }
    // Opened and shut before the opening ended: it still ends shut.
    press("Canvas/Exit");
    seconds(0.2f);
    press("Canvas/ExitDialogue/No");
    seconds(0.6f);
    EXPECT_NEAR(scaleX("Canvas/ExitDialogue"), 0.0f, 1e-4f);
    press("Canvas/Exit");
    seconds(0.6f);
    EXPECT_NEAR(scaleX("Canvas/ExitDialogue"), 1.0f, 1e-4f);
    press("Canvas/ExitDialogue/Yes");
    EXPECT_TRUE(engine.quitRequested());
}

// The sound switch is kept on the device and holds in every scene: off, the menu's listener goes
// quiet as before, and every other scene plays with its sound gate closed and no volume.
TEST_F(MainMenuScreen, SoundSwitchIsKeptAndHoldsInEveryScene) {
    open("MainMenu");
    auto* listener = at("Main Camera")->get<eng::AudioListener>();
    auto& audio = *engine.system<eng::AudioSystem>();
    press("Canvas/SettingDialogue/MusicOn");
    EXPECT_FALSE(listener->enabled());
    EXPECT_TRUE(shown("Canvas/SettingDialogue/MusicOff"));
    EXPECT_EQ(key("SoundOff"), 1);
    EXPECT_EQ(audio.masterVolume(), 0);

    press("Canvas/Play");
    frame();
    frame();
    ASSERT_EQ(scene(), "LevelSelection");
    EXPECT_FALSE(StaticVariables::soundsEnabled);
    EXPECT_EQ(audio.masterVolume(), 0);

    open("MainMenu");  // the switch shows what was left
    EXPECT_TRUE(shown("Canvas/SettingDialogue/MusicOff"));
    EXPECT_FALSE(shown("Canvas/SettingDialogue/MusicOn"));
    EXPECT_FALSE(at("Main Camera")->get<eng::AudioListener>()->enabled());
    press("Canvas/SettingDialogue/MusicOff");
    EXPECT_EQ(key("SoundOff"), 0);
    EXPECT_TRUE(StaticVariables::soundsEnabled);
    EXPECT_EQ(audio.masterVolume(), 1);
    EXPECT_TRUE(at("Main Camera")->get<AudioScript>()->musicSource()->isPlaying());
}

// A link the game cannot open says so on screen for a moment, not only in the log.
TEST_F(MainMenuScreen, ALinkThatCannotBeOpenedSaysSoOnScreen) {
    open("MainMenu");
    ScreenKit::openLink(engine, "ftp://example.com/page", "test");
    frame();
    ASSERT_NE(engine.findPath("Toast/Box/Line"), nullptr);
    EXPECT_EQ(engine.findPath("Toast/Box/Line")->get<eng::Text>()->text, "The page could not be opened here");
    seconds(Toast::kSeconds + 0.1f);
    EXPECT_EQ(engine.find("Toast"), nullptr);
}

TEST_F(MainMenuScreen, LinksGoToTheBuildsPages) {
    open("MainMenu");
    const eng::ServiceConfig& cfg = services().config();
    struct Row {
        const char* button;
        std::string expected;
    } rows[] = {
        {"Canvas/MoreAppsPage/Developer", cfg.developerPageLink()},
        {"Canvas/RateUs", cfg.storeWebPrefix() + "com.example.seachase"},
        {"Canvas/Privacy", cfg.privacyPolicyLink()},
    };
    for (const Row& r : rows) {
        press(r.button);
        ASSERT_FALSE(services().links().opened().empty());
        EXPECT_EQ(services().links().opened().back(), r.expected) << r.button;
    }
}

TEST_F(MainMenuScreen, TestNotificationNamesThisDeviceHalfAMinuteAhead) {
    const long long now = 1'700'000'000;
    auto doc = nlohmann::json::parse(GameControllerExample::testNotification("user-7", now + 30));
    EXPECT_EQ(doc["contents"], nlohmann::json({{"en", "Test Message"}}));
    EXPECT_EQ(doc["include_player_ids"], nlohmann::json::array({"user-7"}));
    EXPECT_EQ(doc["send_after"], eng::UtcDateTime::formatUniversalFull(now + 30));
    EXPECT_EQ(eng::UtcDateTime::parse(doc["send_after"].get<std::string>()), now + 30);
}

struct PushCase {
    const char* name;
    bool registered;  // the device gets a push token
    const char* status;  // status text once the ids arrived
    int delivered;   // notifications after 32 s
};

class PushSequence : public ScreenRig, public ::testing::WithParamInterface<PushCase> {};

TEST_P(PushSequence, PostsTheTestNotificationOnceTheIdsAreKnown) {
    const PushCase& c = GetParam();
    services().sandbox()->config().pushRegistered = c.registered;
    LogTap log;
    open("MainMenu");
    auto& push = *services().sandboxPush();
    EXPECT_EQ(push.inFocusDisplay(), eng::InFocusDisplay::Notification);
    EXPECT_FALSE(push.requiresUserPrivacyConsent());
    seconds(3);
    EXPECT_EQ(log.count("aaaa"), 1);
    EXPECT_EQ(GameControllerExample::statusText().rfind(c.status, 0), 0u) << GameControllerExample::statusText();
    seconds(25);
    EXPECT_TRUE(push.delivered().empty());  // not before its time
    seconds(6);
    ASSERT_EQ(static_cast<int>(push.delivered().size()), c.delivered);
    if (c.delivered) {
        EXPECT_EQ(push.delivered()[0].body, "Test Message");
    }
}

INSTANTIATE_TEST_SUITE_P(Device, PushSequence,
                         ::testing::Values(PushCase{"Registered", true, "Notification posted successful!", 1},
                                           PushCase{"NotRegistered", false, "ERROR: Device is not registered.", 0}),
                         [](const auto& p) { return std::string(p.param.name); });

// A run started with developer tools shows the entry to the testers' panel; the back key closes
// that panel before the settings under it, and only then asks about leaving.
TEST_F(MainMenuScreen, DeveloperToolsShowTheirEntryAndBackClosesThePanelFirst) {
    open("MainMenu");
    EXPECT_FALSE(shown("Canvas/DevTools/Entry"));
    services().config().set(DevMenu::kSetting, DevMenu::kOn);
    open("MainMenu");
    ASSERT_TRUE(shown("Canvas/DevTools/Entry"));
    press("Canvas/Settings");
    press("Canvas/DevTools/Entry");
    seconds(0.6f);
    EXPECT_NEAR(scaleX("Canvas/DevTools/Panel"), 1.0f, 1e-4f);

    auto back = [this] {
        engine.input().setKey("escape", true);
        frame();
        engine.input().setKey("escape", false);
        seconds(0.6f);
    };
    back();
    EXPECT_FALSE(shown("Canvas/DevTools/Panel"));
    EXPECT_NEAR(scaleX("Canvas/SettingDialogue"), 0.6f, 1e-4f);
    back();
    EXPECT_NEAR(scaleX("Canvas/SettingDialogue"), 0.0f, 1e-4f);
    EXPECT_NEAR(scaleX("Canvas/ExitDialogue"), 0.0f, 1e-4f);
    back();
    EXPECT_NEAR(scaleX("Canvas/ExitDialogue"), 1.0f, 1e-4f);
}

}  // namespace
}  // namespace game::test
