#pragma once
// Collects, once before its first frame, the direct children of the current level's objective
// object, for the passengers that walk between them. A scene without a level controller sets
// the level object itself.

#include <vector>

#include "engine/core/Behaviour.h"

namespace eng {
class SceneObject;
}

namespace game {

class MainScript;

class RuntimeLevls : public eng::Behaviour {
public:
    // Registers the designer fields and handlers under the type's scene name.
    static void describe(eng::TypeBuilder<RuntimeLevls>& type);

    eng::Ref<MainScript> _mainscript;  // the scene's level controller
    eng::Ref<eng::SceneObject> LevelObject;  // the current level's objective object (filled at start, or set in the scene)
    std::vector<eng::Ref<eng::SceneObject>> RunTimeChilds;  // its direct children in child order (filled at start)

    void onFirstFrame() override;

private:
    void collect();
};

}  // namespace game
