/*
 * Turns a button press into a scene change: a click, a load request by name, then the loading
 * overlay.
 */
#include "game/screens/SceneLoadButton.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "game/audio/AudioScript.h"
#include "game/kit/ScreenKit.h"

namespace game {

void SceneLoadButton::LoadScene(const std::string& sceneName) {
    ScreenKit::click(sound);
    // Asked before the overlay is shown, so a name the engine refuses leaves the screen uncovered
    // and only logs.
    if (!engine().loadScene(sceneName)) {
        eng::logWarning("SceneLoadButton: the scene \"" + sceneName + "\" is not in the build list");
        return;
    }
    ScreenKit::show(loading, true);
}

void SceneLoadButton::describe(eng::TypeBuilder<SceneLoadButton>& type) {
    type.field("loading", &SceneLoadButton::loading)
        .field("sound", &SceneLoadButton::sound)
        .handler("LoadScene", &SceneLoadButton::LoadScene);
}

}  // namespace game
