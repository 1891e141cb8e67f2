#include "game/actors/HookScript.h"

#include "engine/anim/PathMover.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/actors/Point.h"
#include "game/actors/ScriptFish.h"

namespace game {

void HookScript::onTriggerEnter(eng::Collider& other) {
    eng::SceneObject& fish = other.object();
    if (!fish.hasTag("Fish")) return;
    // A fish already dropped into the boat stays there.
    if (auto* script = fish.get<ScriptFish>(); script && script->landed()) return;
    eng::logInfo("collided");

    point = fish.get<Point>();
    if (point) point->setEnabled(true);
    else eng::logWarning("HookScript: fish '" + fish.path() + "' has no points label");
    // The fish's collider stays on, so a hooked fish can still be landed in the catch zone.
    if (auto* mover = fish.get<eng::PathMover>()) mover->setEnabled(false);

    fish.setParent(&object(), true);
    fish.transform().setPosition(transform().position());
}

void HookScript::describe(eng::TypeBuilder<HookScript>& type) {
    type.field("Point", &HookScript::point);
}

}  // namespace game
