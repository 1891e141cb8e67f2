/*
 * Keeps itself listed with the AnimationSystem while attached, and at each advance steps, wraps
 * and applies its clip.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/Engine.h"

namespace eng {

void Animator::onAttached() { AnimationSystem::install(engine()).animators_.push_back(this); }

void Animator::onDetached() {
    if (auto* s = engine().system<AnimationSystem>()) std::erase(s->animators_, this);
}

void Animator::advance(float dt) {
    if (!clip) return;
    time_ += dt * std::max(speed, 0.0f);
    // At length 1.2, time 1.3 wraps to 0.1; fmod by zero would give NaN.
    if (clip->length > 0) time_ = std::fmod(time_, clip->length);
    else time_ = 0;
    clip->apply(object(), time_);
}

}  // namespace eng
