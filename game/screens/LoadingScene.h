#pragma once
// The loading scene: waits for an internet connection before the game goes on to the next scene
// of the build list. Without one it shows the no-internet dialogue until a connection comes back
// or the player quits. It also carries a promotion panel for another of our titles.

#include "engine/core/Behaviour.h"

namespace eng {
class SceneObject;
class UiImage;
}  // namespace eng

namespace game {

class LoadingScene : public eng::Behaviour {
public:
    // Registers the designer fields and handlers under the type's scene name.
    static void describe(eng::TypeBuilder<LoadingScene>& type);

    // Seconds between the first frame that finds a connection and the next scene.
    static constexpr float kLeaveDelay = 2.0f;

    // ---- Designer fields ------------------------------------------------------------------
    eng::Ref<eng::SceneObject> nointernetdialogue;  // the no-internet dialogue
    eng::Ref<eng::SceneObject> ad;                  // the promotion panel
    // Declared for the scene's sake; nothing uses them.
    eng::Ref<eng::UiImage> fill;
    bool loadlevel = false;

    void onFrame() override;

    // Called by name after the delay: opens the scene after this one in the build list.
    void splashOff();

    // ---- Buttons ----------------------------------------------------------------------------
    void CloseButton();  // hides the promotion panel
    void QuitButton();   // quits the game
    void Link();         // opens the promoted title's store page

private:
    bool noNetworkSystemLogged_ = false;
    bool offlineLogged_ = false;  // the missing connection was told since it went away
};

}  // namespace game
