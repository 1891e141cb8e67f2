/*
 * Asks the object's Animation to play from both frame callbacks, looking the component up afresh
 * each time.
 */
#include "game/actors/AnimationHandler.h"

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"

namespace game {

void AnimationHandler::onFirstFrame() { keepPlaying(); }
void AnimationHandler::onFrame() { keepPlaying(); }

void AnimationHandler::keepPlaying() {
    if (auto* anim = object().get<eng::Animation>()) {
        anim->play();
        return;
    }
    // warned_ limits the message to the first miss; without it a missing animation would log on
    // every frame.
    if (!warned_) eng::logWarning("AnimationHandler on '" + object().path() + "': no animation to keep playing");
    warned_ = true;
}

void AnimationHandler::describe(eng::TypeBuilder<AnimationHandler>& type) {
    type.field("aClip", &AnimationHandler::aClip);
}

}  // namespace game
