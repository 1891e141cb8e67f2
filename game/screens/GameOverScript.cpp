/*
 * Turns the stored outcome of a level into what the player sees and gains. onFirstFrame does this
 * in one pass: it reads the win and loss keys, pays the reward, records stars and unlocks, and
 * starts timed routines that bring in the stars and the rating panel later.
 * StaticVariables::LevelCounter must still hold the level just played, since both the unlock and
 * the best-star record depend on it. After that the screen waits for its buttons or the back key,
 * whose handlers share the sound player fetched at the start.
 */
#include "game/screens/GameOverScript.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/ads/AdManager.h"
#include "game/audio/AudioScript.h"
#include "game/kit/ScreenKit.h"
#include "game/state/LossCause.h"
#include "game/state/StaticVariables.h"
#include "game/state/StoredKeys.h"

namespace game {

namespace {
constexpr const char* kWho = "GameOverScript";
// No part of the game stores it yet; a failure that wants its own panel can.
constexpr int kLevelFailed = 3;
}  // namespace

void GameOverScript::onFirstFrame() {
    mAudioScript = ScreenKit::soundPlayer(engine(), "Main Camera", kWho);
    if (mAudioScript) mAudioScript->playMusic(-1);
    eng::Preferences& prefs = engine().prefs();

    if (prefs.getInt(StoredKeys::LevelSuccess) == StoredKeys::kLevelWon) {
        startRoutine(askForRating());
        if (AdManager* a = ScreenKit::ads(kWho)) a->ShowNetworkBOnly();
        // With 1200 stored, a win writes 1700. The sum goes into amount first, so the label and
        // the stored balance get the same number.
        amount = ScreenKit::saturatingAdd(prefs.getInt(StoredKeys::ToatlEarning), kWinReward);
        if (Earning) Earning->text = "$" + std::to_string(amount);
        prefs.setInt(StoredKeys::ToatlEarning, amount);
        // The three keys are written as a group, so one of these holds.
        if (prefs.getInt(StoredKeys::ThreeStars) == 1) {
            // The routines run side by side, each with its own wait counted from here, so the
            // stars come in at 1, 2 and 3 seconds.
            startRoutine(oneStar());
            startRoutine(twoStar());
            startRoutine(threeStar());
        }
        if (prefs.getInt(StoredKeys::TwoStars) == 1) {
            startRoutine(oneStar());
            startRoutine(twoStar());
        }
        if (prefs.getInt(StoredKeys::OneStars) == 1) startRoutine(oneStar());
        keepBestStars();
        ScreenKit::scaleIn(engine(), LevelSuccess, false);
        // Only winning the highest open level opens the next one.
        const int unlocked = prefs.getInt(StoredKeys::UnlockedLevels);
        // With 3 levels open, winning level 3 writes 4, while winning level 2 again leaves the
        // count at 3.
        if (unlocked == StaticVariables::LevelCounter)
            prefs.setInt(StoredKeys::UnlockedLevels, ScreenKit::saturatingAdd(unlocked, 1));
    }
    const int timesUp = prefs.getInt(StoredKeys::TimesUp);
    if (timesUp == StoredKeys::kLevelLost) {
        if (AdManager* a = ScreenKit::ads(kWho)) a->ShowNetworkAInterOnly(false);
        if (LossMessage) {
            const int cause = StaticVariables::lossCause;
            // Both parts are looked up with the same cause, so the reason and the advice match.
            // The std::string wrappers are what let + join them.
            LossMessage->text = std::string(LossCause::line(cause)) + " " + std::string(LossCause::advice(cause));
        }
        ScreenKit::scaleIn(engine(), Timesup, false);
    }
    if (timesUp == kLevelFailed) {
        if (AdManager* a = ScreenKit::ads(kWho)) a->ShowNetworkAInterOnly(false);
        if (mAudioScript) mAudioScript->playFailSound();
        ScreenKit::scaleIn(engine(), LevelFail, false);
    }
}

void GameOverScript::onFrame() {
    // One press does one thing: while the rating panel is up it closes that panel, and the next
    // press leaves through Restart.
    if (!ScreenKit::backPressed(engine())) return;
    if (ScreenKit::shown(RateUs)) RateLaterButton();
    else Restart();
}

// The star is taken by value because the coroutine outlives the call that starts it. Its own copy
// sits in the coroutine frame during the wait, where a reference to a caller's object could
// dangle.
eng::Routine GameOverScript::starAfter(float seconds, eng::Ref<eng::SceneObject> star) {
    co_await eng::WaitSeconds{seconds};
    ScreenKit::scaleIn(engine(), star, false);
}

// The request waits until the stars have played in, so that it does not dim the win.
eng::Routine GameOverScript::askForRating() {
    // At 4 seconds this falls one second after the third star begins to appear.
    co_await eng::WaitSeconds{kRateUsDelay};
    ScreenKit::scaleIn(engine(), RateUs, false);
}

// The level's best rating stays on the device beside the latest one, for level selection.
void GameOverScript::keepBestStars() {
    eng::Preferences& prefs = engine().prefs();
    // The checks run upwards, so the highest star key that is set decides; 0 means that none is.
    int stars = 0;
    if (prefs.getInt(StoredKeys::OneStars) == 1) stars = 1;
    if (prefs.getInt(StoredKeys::TwoStars) == 1) stars = 2;
    if (prefs.getInt(StoredKeys::ThreeStars) == 1) stars = 3;
    const int level = StaticVariables::LevelCounter;
    // Leaves before a key is built, so bestStarsKey is asked here for levels 1 to MaxLevels and
    // nothing is written for a result without stars.
    if (level < 1 || level > StaticVariables::MaxLevels || stars == 0) return;
    const std::string key = StoredKeys::bestStarsKey(level);
    // A stored 2 becomes 3 after a three-star win but stays 2 after a one-star win.
    if (stars > prefs.getInt(key)) prefs.setInt(key, stars);
}

// These three are plain functions, not coroutines: they hand back the Routine that starAfter
// creates, and the wait happens there.
eng::Routine GameOverScript::oneStar() { return starAfter(1, starone); }
eng::Routine GameOverScript::twoStar() { return starAfter(2, startwo); }
eng::Routine GameOverScript::threeStar() { return starAfter(3, starthree); }

// Common exit for the fixed scenes. The name must not be null, because the warning builds a
// std::string from it.
void GameOverScript::leaveFor(const char* scene) {
    ScreenKit::show(loading, true);
    if (!engine().loadScene(scene))
        eng::logWarning(std::string("GameOverScript: the scene \"") + scene + "\" is not in the build list");
}

void GameOverScript::Next() {
    ScreenKit::click(mAudioScript);
    // Shown here as well as in leaveFor, so that the overlay is already up when the ad is
    // requested.
    ScreenKit::show(loading, true);
    if (AdManager* a = ScreenKit::ads(kWho)) a->ShowNetworkAInterOnly(false);
    leaveFor("LevelSelection");
}

// Repeats the steps of leaveFor with the designer's PlayScene, and leaves LevelCounter as it is so
// that the same level is played.
void GameOverScript::PlayAgain() {
    ScreenKit::click(mAudioScript);
    ScreenKit::show(loading, true);
    // The chosen level is still in the game state; the play scene sets it up again.
    if (!engine().loadScene(PlayScene))
        eng::logWarning("GameOverScript: the scene \"" + PlayScene + "\" is not in the build list");
}

// Goes to level selection like Next, but without requesting an ad. The back key uses this path
// too.
void GameOverScript::Restart() {
    ScreenKit::click(mAudioScript);
    leaveFor("LevelSelection");
}

void GameOverScript::HomeButton() {
    ScreenKit::click(mAudioScript);
    leaveFor("MainMenu");
}

void GameOverScript::RateNowButton() {
    ScreenKit::click(mAudioScript);
    ScreenKit::openLink(engine(), ScreenKit::buildSetting(engine(), "links.storePage"), kWho);
    ScreenKit::show(RateUs, false);
}

void GameOverScript::RateLaterButton() {
    ScreenKit::click(mAudioScript);
    ScreenKit::show(RateUs, false);
}

// Takes the name of a build setting, not a link; the link is looked up on each press.
void GameOverScript::openTitle(const char* settingKey) {
    ScreenKit::click(mAudioScript);
    ScreenKit::openLink(engine(), ScreenKit::buildSetting(engine(), settingKey), kWho);
}

void GameOverScript::PromoTitleA() { openTitle("links.promoTitleA"); }
void GameOverScript::PromoTitleB() { openTitle("links.promoTitleB"); }
void GameOverScript::PromoTitleC() { openTitle("links.promoTitleC"); }

// The strings are given apart from the member pointers, so renaming a C++ member does not change
// its registered name. A new field or button handler needs its own entry here.
void GameOverScript::describe(eng::TypeBuilder<GameOverScript>& type) {
    type.field("LevelSuccess", &GameOverScript::LevelSuccess)
        .field("Timesup", &GameOverScript::Timesup)
        .field("LevelFail", &GameOverScript::LevelFail)
        .field("loading", &GameOverScript::loading)
        .field("starone", &GameOverScript::starone)
        .field("startwo", &GameOverScript::startwo)
        .field("starthree", &GameOverScript::starthree)
        .field("RateUs", &GameOverScript::RateUs)
        .field("Earning", &GameOverScript::Earning)
        .field("BlacBg", &GameOverScript::BlacBg)
        .field("amount", &GameOverScript::amount)
        .field("LossMessage", &GameOverScript::LossMessage)
        .field("PlayScene", &GameOverScript::PlayScene)
        .handler("PlayAgain", &GameOverScript::PlayAgain)
        .handler("Next", &GameOverScript::Next)
        .handler("Restart", &GameOverScript::Restart)
        .handler("HomeButton", &GameOverScript::HomeButton)
        .handler("RateNowButton", &GameOverScript::RateNowButton)
        .handler("RateLaterButton", &GameOverScript::RateLaterButton)
        .handler("PromoTitleA", &GameOverScript::PromoTitleA)
        .handler("PromoTitleB", &GameOverScript::PromoTitleB)
        .handler("PromoTitleC", &GameOverScript::PromoTitleC);
}

}  // namespace game
