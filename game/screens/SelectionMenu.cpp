/*
 * Opens level scenes by build index and holds back those beyond the stored progress. LevelIndex
 * drives both halves: the first frame hides the lock image of each level it reaches, and a press
 * compares the stored value again. The last requested index stays in p, which k reuses.
 */
#include "game/screens/SelectionMenu.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "game/kit/ScreenKit.h"
#include "game/state/StoredKeys.h"

namespace game {

void SelectionMenu::onFirstFrame() {
    eng::Preferences& prefs = engine().prefs();
    // Skipped once HasPlayed is set, so later visits keep the stored progress.
    if (prefs.getInt(StoredKeys::HasPlayed) == 0) {
        prefs.setInt(StoredKeys::LevelIndex, 0);
        prefs.setInt(StoredKeys::HasPlayed, 1);
    }
    const int progress = prefs.getInt(StoredKeys::LevelIndex);
    for (size_t i = 0; i < levels.size(); ++i) {
        eng::SceneObject* lock = levels[i] ? levels[i]->child(0) : nullptr;
        if (!lock) {
            eng::logWarning("SelectionMenu: level button " + std::to_string(i + 1) + " has no lock image");
            continue;
        }
        // Slots count from 0: progress 2 hides the locks of slots 0, 1 and 2, which are levels 1
        // to 3.
        if (progress >= static_cast<int>(i)) lock->setActive(false);
    }
}

void SelectionMenu::OnClickLevel(int index) {
    // Levels count from 1, hence index - 1. With progress 2, level 3 opens (2 < 2 fails) and level
    // 4 is refused (2 < 3).
    if (engine().prefs().getInt(StoredKeys::LevelIndex) < index - 1) {
        ScreenKit::scaleIn(engine(), lockedDialog, true);
        // The string must match the handler name registered in describe().
        callLater("DisableLocketdLevel", kLockedNoticeSeconds);
    } else {
        p = index + 2;
        if (!engine().loadScene(p)) eng::logWarning("SelectionMenu: no scene at build index " + std::to_string(p));
    }
    ScreenKit::show(loadingScreen, true);
}

void SelectionMenu::FreeMode() {
    ScreenKit::show(loadingScreen, true);
    if (!engine().loadScene(kFreeModeIndex))
        eng::logWarning("SelectionMenu: no free-mode scene at build index " + std::to_string(kFreeModeIndex));
}

void SelectionMenu::DisableLocketdLevel() { ScreenKit::show(lockedDialog, false); }

void SelectionMenu::k() {
    if (!engine().loadScene(p)) eng::logWarning("SelectionMenu: no scene at build index " + std::to_string(p));
}

void SelectionMenu::describe(eng::TypeBuilder<SelectionMenu>& type) {
    type.field("levels", &SelectionMenu::levels)
        .field("lockedDialog", &SelectionMenu::lockedDialog)
        .field("loadingScreen", &SelectionMenu::loadingScreen)
        .handler("OnClickLevel", &SelectionMenu::OnClickLevel)
        .handler("FreeMode", &SelectionMenu::FreeMode)
        .handler("DisableLocketdLevel", &SelectionMenu::DisableLocketdLevel)
        .handler("k", &SelectionMenu::k);
}

}  // namespace game
