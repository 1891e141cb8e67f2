#include "game/actors/Arrow.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"

namespace game {

void Arrow::onFirstFrame() {
    target = engine().findWithTag("ring");
    if (!target) eng::logWarning("Arrow on '" + object().path() + "': no object tagged \"ring\" to point at");
}

void Arrow::onFrame() {
    // The ring may be taken away by the course; the arrow then stops pointing (target reads null).
    if (target) transform().lookAt(target->transform().position());
}

void Arrow::describe(eng::TypeBuilder<Arrow>& type) {
    type.field("target", &Arrow::target);
}

}  // namespace game
