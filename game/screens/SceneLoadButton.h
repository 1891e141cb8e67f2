#pragma once
// A button's way to another scene by name, for screens whose own handlers do not lead there (the
// second level menu from the main menu, a level scene back to its menu). It shows the loading
// overlay and clicks through the scene's sound player when it has them.

#include <string>

#include "engine/core/Behaviour.h"

namespace eng {
class SceneObject;
}

namespace game {

class AudioScript;

class SceneLoadButton : public eng::Behaviour {
public:
    // Registers the designer fields and handlers under the type's scene name.
    static void describe(eng::TypeBuilder<SceneLoadButton>& type);

    eng::Ref<eng::SceneObject> loading;  // loading overlay shown on the way out; may be null
    eng::Ref<AudioScript> sound;         // sound player for the click; may be null

    // Loads the scene of that name from the build list.
    void LoadScene(const std::string& sceneName);
};

}  // namespace game
