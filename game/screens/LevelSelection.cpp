/*
 * Keeps the level buttons in step with the stored unlock count and passes the chosen level on.
 * onFirstFrame makes sure at least one level is open, and onFrame then reapplies the count through
 * SetLocks, so an unlock gained on this screen shows without a direct call. LevelNumber records
 * the choice in StaticVariables::LevelCounter but loads nothing; NextScene does the loading.
 * starshandling is separate from the frame loop and runs when it is called as a handler, finding
 * its star images through starsOf.
 */
#include "game/screens/LevelSelection.h"

#include <algorithm>
#include <iterator>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiImage.h"
#include "game/ads/AdManager.h"
#include "game/audio/AudioScript.h"
#include "game/kit/ScreenKit.h"
#include "game/state/StaticVariables.h"
#include "game/state/StoredKeys.h"

namespace game {

namespace {
constexpr const char* kWho = "LevelSelection";
}

void LevelSelection::onFirstFrame() {
    eng::Preferences& prefs = engine().prefs();
    // A count of 0 means that nothing has been unlocked yet. This has to come before SetLocks,
    // which would open no lock for 0.
    if (prefs.getInt(StoredKeys::UnlockedLevels) == 0) prefs.setInt(StoredKeys::UnlockedLevels, 1);
    SetLocks();
    mAudioscript = ScreenKit::soundPlayer(engine(), "Main Camera", kWho);
    if (mAudioscript) mAudioscript->playMusic(-1);
}

void LevelSelection::onFrame() {
    if (ScreenKit::backPressed(engine())) BackButton("");
    // Polled each frame, so the count raised by Watchad opens the next lock without further
    // wiring.
    SetLocks();
    // The button's own VideoAdsButton keeps it pressable only with a video to show; once it is,
    // the button starts to pulse.
    if (!WatchAd) return;
    // This part is last because a missing WatchAd ends the method, and the back key and the locks
    // must work without it. The animator is switched on here and not off again.
    auto* button = WatchAd->get<eng::Selectable>();
    if (button && button->isInteractable)
        if (auto* pulse = WatchAd->get<eng::Animator>()) pulse->setEnabled(true);
}

// Locks only ever open here; which ones start shut is the scene's business.
void LevelSelection::SetLocks() {
    const int unlocked = engine().prefs().getInt(StoredKeys::UnlockedLevels);
    // The sign is tested before the cast, since a negative int would turn into a huge size_t. With
    // 10 buttons, a count of 12 gives 10 and a count of 0 or less gives 0.
    const size_t open = unlocked > 0 ? std::min(static_cast<size_t>(unlocked), Levels.size()) : 0;
    for (size_t i = 0; i < open; ++i)
        if (Levels[i] && Levels[i]->child(0)) Levels[i]->child(0)->setActive(false);
    // This pass follows the opening pass because it reads the lock images that pass has just
    // changed. In the other order a new unlock would reach its button one call late.
    for (eng::SceneObject* level : Levels) {
        eng::SceneObject* lock = level ? level->child(0) : nullptr;
        eng::Button* button = level ? level->get<eng::Button>() : nullptr;
        if (!lock || !button) {
            // SetLocks runs every frame, so one flag for the whole screen keeps a badly built
            // button from filling the log. Later bad buttons are skipped silently.
            if (!badButtonLogged_)
                eng::logWarning("LevelSelection: a level button lacks its button or its lock image; it is skipped");
            badButtonLogged_ = true;
            continue;
        }
        // The lock image decides, not the count: a level whose lock the scene leaves inactive can
        // be pressed whatever number is stored.
        button->setEnabled(!lock->activeSelf());
    }
}

// The number must be the level's own, counted from 1: the game-over screen later compares it with
// the unlock count and files the best stars under it.
void LevelSelection::LevelNumber(int levelnumber) {
    StaticVariables::LevelCounter = levelnumber;
    if (AdManager* a = ScreenKit::ads(kWho)) a->ShowNetworkBOnly();
    ScreenKit::show(LoadingImg, true);
}

void LevelSelection::NextScene(const std::string& /*SceneName*/) {
    // The scene comes from the designer field, and a refused load is only logged.
    if (!engine().loadScene(NextSeneName))
        eng::logWarning("LevelSelection: the level buttons' scene \"" + NextSeneName + "\" is not in the build list");
}

void LevelSelection::BackButton(const std::string& /*previousscene*/) {
    if (!engine().loadScene(PreviousSeneName))
        eng::logWarning("LevelSelection: the back button's scene \"" + PreviousSeneName + "\" is not in the build list");
}

// Pages and arrows change as a set: page 2 goes with the left arrow and page 1 with the right one.
// leftbutton is the exact reverse, so a change here needs its counterpart there.
void LevelSelection::rightbutton() {
    ScreenKit::click(mAudioscript);
    ScreenKit::show(page1, false);
    ScreenKit::show(page2, true);
    ScreenKit::show(right, false);
    ScreenKit::show(left, true);
}

void LevelSelection::leftbutton() {
    ScreenKit::click(mAudioscript);
    ScreenKit::show(page1, true);
    ScreenKit::show(page2, false);
    ScreenKit::show(right, true);
    ScreenKit::show(left, false);
}

// The reward comes with the press, whatever becomes of the video.
void LevelSelection::Watchad() {
    if (AdManager* a = ScreenKit::ads(kWho)) a->ShowRewardedAd();
    eng::Preferences& prefs = engine().prefs();
    // Going from 3 to 4 opens the lock of Levels[3] the next time SetLocks runs.
    prefs.setInt(StoredKeys::UnlockedLevels, ScreenKit::saturatingAdd(prefs.getInt(StoredKeys::UnlockedLevels), 1));
}

// Maps a level counted from 1 to its row: level 10 gives all[9], while 0 or 11 gives null. The
// array is local, but its pointers lead to members, so the result stays usable as long as this
// object lives.
std::vector<eng::Ref<eng::SceneObject>>* LevelSelection::starsOf(int level) {
    std::vector<eng::Ref<eng::SceneObject>>* all[] = {&Level1Stars, &Level2Stars, &Level3Stars, &Level4Stars,
                                                      &Level5Stars, &Level6Stars, &Level7Stars, &Level8Stars,
                                                      &Level9Stars, &Level10Stars};
    return level >= 1 && level <= static_cast<int>(std::size(all)) ? all[level - 1] : nullptr;
}

// Each level shows the best rating it was ever won with, kept on the device, so the stars
// survive a restart and one level's rating does not paint the others. The latest rating's keys
// still say which line the log gets for level 1.
void LevelSelection::starshandling() {
    eng::Preferences& prefs = engine().prefs();
    // The null that starsOf returns past the last row ends the loop, so the number of levels is
    // kept in one place.
    for (int level = 1; std::vector<eng::Ref<eng::SceneObject>>* row = starsOf(level); ++level) {
        std::vector<eng::Ref<eng::SceneObject>>& stars = *row;
        const int best = prefs.getInt(StoredKeys::bestStarsKey(level));
        // This block writes to the log and has no effect on the stars. The level test comes first,
        // so the flag is looked up for level 1 alone.
        if (level == 1 && *StaticVariables::levelPlayedFlag(level) == 1) {
            eng::logInfo("level1star");
            if (prefs.getInt(StoredKeys::ThreeStars) == 1) eng::logInfo("3");
            if (prefs.getInt(StoredKeys::TwoStars) == 1) eng::logInfo("2");
            if (prefs.getInt(StoredKeys::OneStars) == 1) eng::logInfo("1");
        }
        // Besides skipping levels without a rating, this keeps a negative number away from the
        // cast to size_t below.
        if (best < 1) continue;
        // Both limits matter: a best of 3 with two images in the row shows two. Stars are switched
        // on here and not off, so they have to start hidden in the scene.
        for (size_t i = 0; i < static_cast<size_t>(best) && i < stars.size(); ++i) ScreenKit::show(stars[i], true);
    }
}

// A further level needs its star row declared in the class, registered here and added to the table
// in starsOf.
void LevelSelection::describe(eng::TypeBuilder<LevelSelection>& type) {
    type.field("Levels", &LevelSelection::Levels)
        .field("NextSeneName", &LevelSelection::NextSeneName)
        .field("PreviousSeneName", &LevelSelection::PreviousSeneName)
        .field("WatchAd", &LevelSelection::WatchAd)
        .field("LoadingImg", &LevelSelection::LoadingImg)
        .field("page1", &LevelSelection::page1)
        .field("page2", &LevelSelection::page2)
        .field("left", &LevelSelection::left)
        .field("right", &LevelSelection::right)
        .field("Level1Stars", &LevelSelection::Level1Stars)
        .field("Level2Stars", &LevelSelection::Level2Stars)
        .field("Level3Stars", &LevelSelection::Level3Stars)
        .field("Level4Stars", &LevelSelection::Level4Stars)
        .field("Level5Stars", &LevelSelection::Level5Stars)
        .field("Level6Stars", &LevelSelection::Level6Stars)
        .field("Level7Stars", &LevelSelection::Level7Stars)
        .field("Level8Stars", &LevelSelection::Level8Stars)
        .field("Level9Stars", &LevelSelection::Level9Stars)
        .field("Level10Stars", &LevelSelection::Level10Stars)
        .field("Fadingbg", &LevelSelection::Fadingbg)
        .handler("LevelNumber", &LevelSelection::LevelNumber)
        .handler("NextScene", &LevelSelection::NextScene)
        .handler("BackButton", &LevelSelection::BackButton)
        .handler("rightbutton", &LevelSelection::rightbutton)
        .handler("leftbutton", &LevelSelection::leftbutton)
        .handler("Watchad", &LevelSelection::Watchad)
        .handler("starshandling", &LevelSelection::starshandling);
}

}  // namespace game
