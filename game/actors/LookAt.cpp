#include "game/actors/LookAt.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace game {

void LookAt::onFrame() {
    target = engine().findWithTag("Enemy");
    if (target) transform().lookAt(target->transform().position());
}

}  // namespace game
