#include "game/screens/SceneLoadButton.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/screens/ScreenKit.h"

namespace game {

void SceneLoadButton::LoadScene(const std::string& sceneName) {
    ScreenKit::click(sound);
    if (!engine().loadScene(sceneName)) {
        eng::logWarning("SceneLoadButton: the scene \"" + sceneName + "\" is not in the build list");
        return;
    }
    ScreenKit::show(loading, true);
}

}  // namespace game
