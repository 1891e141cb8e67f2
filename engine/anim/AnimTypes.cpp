/*
 * Registers Animation and Animator under text names, with the fields and handlers that can then be
 * reached by name.
 */
#include "engine/anim/AnimTypes.h"

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/Registry.h"

namespace eng {

void registerAnimTypes() {
    // Animation overloads play and stop, so their plain addresses would be ambiguous here; the
    // handlers bind separately named members instead.
    Registry::get()
        .add<Animation>("Animation")
        .field("clips", &Animation::clips)
        .field("defaultClip", &Animation::defaultClip)
        .field("playAutomatically", &Animation::playAutomatically)
        .field("speed", &Animation::speed)
        .handler("Play", &Animation::playNamed)
        .handler("Stop", &Animation::stopNamed)
        .handler("PlayDefault", &Animation::playDefault)
        .handler("StopAll", &Animation::stopAll);
    Registry::get()
        .add<Animator>("Animator")
        .field("clip", &Animator::clip)
        .field("speed", &Animator::speed)
        .handler("Restart", &Animator::restart);
}

}  // namespace eng
