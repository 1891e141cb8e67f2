/*
 * Picks the objective object for the level in StaticVariables::LevelCounter, or takes the one set
 * in the scene, then copies its child list into RunTimeChilds. The copy is taken once, so children
 * added later do not appear in it.
 */
#include "game/play/RuntimeLevls.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "game/play/MainScript.h"
#include "game/state/StaticVariables.h"

namespace game {

void RuntimeLevls::onFirstFrame() {
    // A scene without a level controller (a harbour run) names its level object itself.
    if (!_mainscript && LevelObject) {
        collect();
        return;
    }
    const int level = StaticVariables::LevelCounter;
    // Levels count from 1: with four objectives, level 4 reads index 3, while level 5 is refused
    // and RunTimeChilds stays as it was.
    if (!_mainscript || level < 1 || static_cast<size_t>(level - 1) >= _mainscript->Objectives.size() ||
        !_mainscript->Objectives[static_cast<size_t>(level - 1)]) {
        eng::logWarning("RuntimeLevls: no objective object for level " + std::to_string(level));
        return;
    }
    LevelObject = _mainscript->Objectives[static_cast<size_t>(level - 1)];
    collect();
}

void RuntimeLevls::collect() {
    RunTimeChilds.clear();
    for (size_t i = 0; i < LevelObject->childCount(); ++i) RunTimeChilds.push_back(LevelObject->child(i));
}

void RuntimeLevls::describe(eng::TypeBuilder<RuntimeLevls>& type) {
    type.field("_mainscript", &RuntimeLevls::_mainscript)
        .field("LevelObject", &RuntimeLevls::LevelObject)
        .field("RunTimeChilds", &RuntimeLevls::RunTimeChilds);
}

}  // namespace game
