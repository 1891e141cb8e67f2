/*
 * Moves a passenger straight to a tagged object, one step per call while the caller's flag is up.
 * findGoal has to run before walk, which does nothing without a target.
 */
#include "game/actors/PassengerWalk.h"

#include <string>

#include "engine/anim/Animation.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace game {

void PassengerWalk::findGoal(const char* goalTag) {
    playercar = engine().findWithTag("Player");
    target = engine().findWithTag(goalTag);
    if (!target)
        eng::logWarning("passenger '" + object().path() + "': no object tagged \"" + goalTag + "\" to walk to");
}

void PassengerWalk::walk(bool& signal) {
    if (!signal || !target) return;
    eng::Animation* anim = object().get<eng::Animation>();
    const eng::Vec3 goal = target->transform().position();
    // Walkers turn about the vertical only: a door a step up or down does not tip them over.
    const eng::Vec3 here = transform().position();
    transform().lookAt({goal.x, here.y, goal.z});
    if (anim) anim->play("Walk");
    // At 1.5 metres per second a 0.02 s frame gives a step of 0.03 m. The arrival test below
    // relies on moveTowards stopping at goal instead of stepping past it.
    const float step = speed * engine().time().frameDuration();
    transform().setPosition(eng::moveTowards(transform().position(), goal, step));
    if (eng::approxEqual(transform().position(), goal)) {
        transform().setRotation(target->transform().rotation());
        if (anim) anim->play("Idle");
        signal = false;
    }
}

}  // namespace game
