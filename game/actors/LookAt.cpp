#include "game/actors/LookAt.h"

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"

namespace game {

void LookAt::onFrame() {
    // The enemy found once is kept while it stays in play under its tag; only then is the scene
    // searched again, not every frame.
    if (!target || !target->activeInHierarchy() || !target->hasTag(kEnemyTag)) target = engine().findWithTag(kEnemyTag);
    if (target) transform().lookAt(target->transform().position());
}

void LookAt::describe(eng::TypeBuilder<LookAt>& type) {
    type.field("target", &LookAt::target);
}

}  // namespace game
