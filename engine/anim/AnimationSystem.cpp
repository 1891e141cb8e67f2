/*
 * Registers the clip loader and moves every enabled Animation and Animator on by the frame's
 * scaled duration once per render, animations first, so an animator posing the same child has the
 * last word.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"

namespace eng {

AnimationSystem& AnimationSystem::install(Engine& engine) {
    // Later calls return the system already there, so each Animator can call this as it attaches.
    if (auto* s = engine.system<AnimationSystem>()) return *s;
    engine.assets().setLoader<AnimationClip>([](const std::string& path, std::string& error) {
        return AnimationClip::loadFile(path, error);
    });
    return *engine.addSystem(std::make_unique<AnimationSystem>());
}

AnimationSystem::~AnimationSystem() = default;

void AnimationSystem::render(Engine& engine) {
    const float dt = engine.time().frameDuration();
    // Copies: posing never adds components, but a clip may be the last thing holding an object.
    auto anims = animations_;
    for (Animation* a : anims)
        if (a->isActiveAndEnabled()) a->advance(dt);
    auto animators = animators_;
    for (Animator* a : animators)
        if (a->isActiveAndEnabled()) a->advance(dt);
}

}  // namespace eng
