/*
 * Finds its goal once by tag, then follows the goal's current position in every frame in which
 * getMove is set.
 */
#include "game/actors/SetAquiraim.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"

namespace game {

void SetAquiraim::onFirstFrame() {
    target = engine().findWithTag("NK3");
    if (!target) eng::logWarning("SetAquiraim on '" + object().path() + "': no object tagged \"NK3\" to move to");
}

void SetAquiraim::onFrame() {
    if (!getMove || !target) return;
    // At speed 5 a 0.02 s frame gives a step of 0.1; moveTowards does not overshoot a goal nearer
    // than that.
    const float step = speed * engine().time().frameDuration();
    transform().setPosition(eng::moveTowards(transform().position(), target->transform().position(), step));
}

void SetAquiraim::describe(eng::TypeBuilder<SetAquiraim>& type) {
    type.field("speed", &SetAquiraim::speed)
        .field("getMove", &SetAquiraim::getMove);
}

}  // namespace game
