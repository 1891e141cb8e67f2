#pragma once
// The second level menu: its level buttons open level scenes by build index (level number + 2) and
// a free-mode button opens build index 9. Its own progress key says how far the player got; a
// button beyond it shows the locked notice for a moment instead.

#include <vector>

#include "engine/core/Behaviour.h"

namespace eng {
class SceneObject;
}

namespace game {

class SelectionMenu : public eng::Behaviour {
public:
    // Registers the designer fields and handlers under the type's scene name.
    static void describe(eng::TypeBuilder<SelectionMenu>& type);

    // Seconds the locked notice stays up.
    static constexpr float kLockedNoticeSeconds = 1.4f;
    // Build index of the free mode.
    static constexpr int kFreeModeIndex = 9;

    // ---- Designer fields ------------------------------------------------------------------
    std::vector<eng::Ref<eng::SceneObject>> levels;      // level buttons; child 0 of each is its lock image
    eng::Ref<eng::SceneObject> lockedDialog;   // the locked-level notice
    eng::Ref<eng::SceneObject> loadingScreen;  // loading overlay

    void onFirstFrame() override;

    // ---- Buttons ----------------------------------------------------------------------------
    // index: the button's level number, 1 for the first.
    void OnClickLevel(int index);
    void FreeMode();
    // Called by name after the notice time.
    void DisableLocketdLevel();
    // Opens the build index last requested; nothing calls it.
    void k();

    int requestedIndex() const { return p; }

private:
    int p = 0;
};

}  // namespace game
