/*
 * Runs the menu's dialogues and switches and stores the control mode that the player picks.
 * onCreate triggers the push helper; onFirstFrame then fetches the sound player, resets the
 * control mode and brings the sound switch and the audio listener in line with SoundSetting. From
 * there on the handlers do the work, and the back key goes through the same close handlers as the
 * buttons. Dialogues open and close by scaling, while the two-faced switches swap which of two
 * objects is shown.
 */
#include "game/screens/MainMenu.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiImage.h"
#include "game/ads/AdManager.h"
#include "game/audio/AudioScript.h"
#include "game/audio/SoundSetting.h"
#include "game/kit/DevMenu.h"
#include "game/kit/ScreenKit.h"
#include "game/screens/GameControllerExample.h"
#include "game/state/StoredKeys.h"

namespace game {

namespace {
constexpr const char* kWho = "MainMenu";
}

void MainMenu::onCreate() {
    eng::SceneObject* holder = engine().find("Main Camera");
    // A missing camera object and a missing component both end in the one warning below, and the
    // rest of the menu does not depend on either.
    GameControllerExample* push = holder ? holder->get<GameControllerExample>() : nullptr;
    if (!push) {
        eng::logWarning("MainMenu: no GameControllerExample on an object named \"Main Camera\"; no test notification");
        return;
    }
    push->Pushhhhh();
}

void MainMenu::onFirstFrame() {
    if (AdManager* a = ScreenKit::ads(kWho)) a->ShowBanner();
    mAudioScript = ScreenKit::soundPlayer(engine(), "Main Camera", kWho);
    if (mAudioScript) mAudioScript->playMusic(-1);
    eng::Preferences& prefs = engine().prefs();
    // The two keys are written as a pair: 1 and 0 here and in Tilt(), 0 and 2 in Steering(). The
    // switch faces are not touched here, so the scene has to start with Steeringcontrol shown and
    // Tiltcontrol hidden.
    prefs.setInt(StoredKeys::Steering, 1);
    prefs.setInt(StoredKeys::Tilt, 0);
    eng::logInfo("In start is steering" + std::to_string(prefs.getInt(StoredKeys::Steering)));
    eng::logInfo("In start is tilt " + std::to_string(prefs.getInt(StoredKeys::Tilt)));
    // The switch shows what the player left it at.
    const bool sound = SoundSetting::on(engine());
    // The faces get opposite values, so exactly one is meant to show. The listener gets the same
    // value, which keeps the picture and the sound in agreement.
    ScreenKit::show(MusicOnButton, sound);
    ScreenKit::show(MusicOffButton, !sound);
    setListener(sound);
}

void MainMenu::onFrame() {
    if (!ScreenKit::backPressed(engine())) return;
    // The order sets which layer closes first. With the exit dialogue over the settings, the first
    // press closes exit, the second closes settings and the third opens exit again.
    if (devTools && devTools->isOpen()) devTools->Close();
    else if (ScreenKit::open(ExitDialogue)) closeAppNoButton();
    else if (ScreenKit::open(SettingDialogue)) CloseSettingsButton();
    else closeApp();
}

void MainMenu::PlayButton(const std::string& /*NextSceneName*/) {
    // Both ad calls sit behind one null check, so play goes ahead without an ad manager.
    if (AdManager* a = ScreenKit::ads(kWho)) {
        a->ShowNetworkBOnly();
        a->ShowBanner();
    }
    if (!engine().loadScene(PlayNextScene))
        eng::logWarning("MainMenu: the play button's scene \"" + PlayNextScene + "\" is not in the build list");
    ScreenKit::show(LoadingImg, true);
}

void MainMenu::SettingsButton() {
    // The object must be active before it is scaled up. Closing shrinks it to zero and leaves it
    // active, so being active does not mean being open.
    ScreenKit::show(SettingDialogue, true);
    ScreenKit::scaleTo(engine(), SettingDialogue, {kSettingsScale, kSettingsScale, 1}, true);
}

void MainMenu::CloseSettingsButton() {
    ScreenKit::click(mAudioScript);
    ScreenKit::scaleTo(engine(), SettingDialogue, {0, 0, 0}, true);
}

// Pressing the steering face turns steering off. The faces and both keys must change together, or
// the switch would show a mode that the play scene does not get.
void MainMenu::Steering() {
    ScreenKit::click(mAudioScript);
    ScreenKit::show(Steeringcontrol, false);
    ScreenKit::show(Tiltcontrol, true);
    eng::Preferences& prefs = engine().prefs();
    prefs.setInt(StoredKeys::Steering, 0);
    prefs.setInt(StoredKeys::Tilt, 2);
    eng::logInfo("On steeering click " + std::to_string(prefs.getInt(StoredKeys::Steering)));
    eng::logInfo(std::to_string(prefs.getInt(StoredKeys::Tilt)));
}

// Exact reverse of Steering(), ending in the same stored pair that onFirstFrame writes.
void MainMenu::Tilt() {
    ScreenKit::click(mAudioScript);
    ScreenKit::show(Steeringcontrol, true);
    ScreenKit::show(Tiltcontrol, false);
    eng::Preferences& prefs = engine().prefs();
    prefs.setInt(StoredKeys::Steering, 1);
    prefs.setInt(StoredKeys::Tilt, 0);
    eng::logInfo("On tilt click " + std::to_string(prefs.getInt(StoredKeys::Tilt)));
}

// Acts on the listener of the designer's camera field, not on the object found by name as "Main
// Camera". It stores nothing; the callers pass the choice to SoundSetting themselves.
void MainMenu::setListener(bool on) {
    eng::AudioListener* listener = camera ? camera->get<eng::AudioListener>() : nullptr;
    if (!listener) {
        eng::logWarning("MainMenu: the menu camera has no audio listener; the sound switch does nothing");
        return;
    }
    listener->setEnabled(on);
}

// Named after the face that is pressed, not the result: sound goes off. The click is requested
// while the listener is still enabled.
void MainMenu::MusicOn() {
    ScreenKit::click(mAudioScript);
    ScreenKit::show(MusicOffButton, true);
    ScreenKit::show(MusicOnButton, false);
    setListener(false);
    SoundSetting::set(engine(), false);
}

void MainMenu::MusicOff() {
    ScreenKit::click(mAudioScript);
    setListener(true);
    SoundSetting::set(engine(), true);
    ScreenKit::show(MusicOffButton, false);
    ScreenKit::show(MusicOnButton, true);
    // The music is requested again after the listener is back on, with the same argument as at the
    // start of the menu.
    if (mAudioScript) mAudioScript->playMusic(-1);
}

// Asks for confirmation and does not quit; closeAppYesButton does that. The back key also lands
// here when nothing else is open.
void MainMenu::closeApp() {
    ScreenKit::click(mAudioScript);
    ScreenKit::show(ExitDialogue, true);
    ScreenKit::scaleTo(engine(), ExitDialogue, {1, 1, 1}, true);
}

void MainMenu::closeAppNoButton() {
    ScreenKit::click(mAudioScript);
    // Scales down without hiding, which is why closeApp can bring the same object back by scaling
    // it to 1.
    ScreenKit::scaleTo(engine(), ExitDialogue, {0, 0, 0}, true);
}

void MainMenu::closeAppYesButton() {
    ScreenKit::click(mAudioScript);
    engine().quit();
}

void MainMenu::MoreAppsButton() {
    ScreenKit::click(mAudioScript);
    ScreenKit::openLink(engine(), ScreenKit::buildSetting(engine(), "links.developerPage"), kWho);
}

void MainMenu::RateUsButton() {
    ScreenKit::click(mAudioScript);
    // Uses the same setting as the rating panel of the game-over screen, so one build setting
    // serves both.
    ScreenKit::openLink(engine(), ScreenKit::buildSetting(engine(), "links.storePage"), kWho);
}

void MainMenu::Privacy() {
    ScreenKit::openLink(engine(), ScreenKit::buildSetting(engine(), "links.privacyPolicy"), kWho);
}

// Registered names are separate strings, so Steering, Tilt, MusicOn and MusicOff must stay bound
// to the faces they are named after, although each switches to the opposite state.
void MainMenu::describe(eng::TypeBuilder<MainMenu>& type) {
    type.field("PlayNextScene", &MainMenu::PlayNextScene)
        .field("Steeringcontrol", &MainMenu::Steeringcontrol)
        .field("Tiltcontrol", &MainMenu::Tiltcontrol)
        .field("MusicOnButton", &MainMenu::MusicOnButton)
        .field("MusicOffButton", &MainMenu::MusicOffButton)
        .field("LoadingImg", &MainMenu::LoadingImg)
        .field("SettingDialogue", &MainMenu::SettingDialogue)
        .field("ExitDialogue", &MainMenu::ExitDialogue)
        .field("camera", &MainMenu::camera)
        .field("devTools", &MainMenu::devTools)
        .field("Fadingbg", &MainMenu::Fadingbg)
        .handler("PlayButton", &MainMenu::PlayButton)
        .handler("SettingsButton", &MainMenu::SettingsButton)
        .handler("CloseSettingsButton", &MainMenu::CloseSettingsButton)
        .handler("Steering", &MainMenu::Steering)
        .handler("Tilt", &MainMenu::Tilt)
        .handler("MusicOn", &MainMenu::MusicOn)
        .handler("MusicOff", &MainMenu::MusicOff)
        .handler("closeApp", &MainMenu::closeApp)
        .handler("closeAppNoButton", &MainMenu::closeAppNoButton)
        .handler("closeAppYesButton", &MainMenu::closeAppYesButton)
        .handler("MoreAppsButton", &MainMenu::MoreAppsButton)
        .handler("RateUsButton", &MainMenu::RateUsButton)
        .handler("Privacy", &MainMenu::Privacy);
}

}  // namespace game
