#include "game/actors/LookAt.h"

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"

namespace game {

void LookAt::onFrame() {
    target = engine().findWithTag("Enemy");
    if (target) transform().lookAt(target->transform().position());
}

void LookAt::describe(eng::TypeBuilder<LookAt>& type) {
    type.field("target", &LookAt::target);
}

}  // namespace game
