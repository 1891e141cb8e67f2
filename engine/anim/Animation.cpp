/*
 * Plays one named clip at a time on a scene object. Attaching enters the component in the
 * AnimationSystem's list and detaching removes it; play selects a clip, and each advance moves its
 * time and applies the pose, until a clip that doesn't loop reaches its end and stops itself.
 */
#include "engine/anim/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace eng {

void Animation::onAttached() { AnimationSystem::install(engine()).animations_.push_back(this); }

void Animation::onDetached() {
    if (auto* s = engine().system<AnimationSystem>()) std::erase(s->animations_, this);
}

void Animation::onEnabled() {
    if (playAutomatically && defaultClip && !current_) play();
}

const AnimationClip* Animation::find(std::string_view clipName) const {
    for (const auto& c : clips)
        if (c && c->name == clipName) return c.get();
    if (defaultClip && defaultClip->name == clipName) return defaultClip.get();
    return nullptr;
}

bool Animation::play(std::string_view clipName) {
    const AnimationClip* clip = find(clipName);
    if (!clip) {
        // Behaviours ask for their clips every frame; one line per missing name is enough.
        if (warned_.insert(std::string(clipName)).second)
            logWarning("animation on '" + object().path() + "': no clip named '" + std::string(clipName) + "'");
        return false;
    }
    // Asking again for the running clip keeps its time, so a call every frame doesn't restart it.
    if (clip == current_) return true;
    current_ = clip;
    time_ = 0;
    fresh_ = true;
    hold_.reset();
    for (const auto& c : clips)
        if (c.get() == clip) hold_ = c;
    // No entry in clips matched, so find took the clip from defaultClip; hold_ keeps current_
    // alive if those fields change.
    if (!hold_) hold_ = defaultClip;
    return true;
}

bool Animation::play() {
    if (!defaultClip) return false;
    // Goes by name, so an entry in clips with the same name wins over defaultClip itself.
    return play(defaultClip->name);
}

void Animation::stop(std::string_view clipName) {
    if (current_ && current_->name == clipName) stop();
}

void Animation::stop() {
    current_ = nullptr;
    hold_.reset();
    time_ = 0;
}

bool Animation::isPlaying(std::string_view clipName) const { return current_ && current_->name == clipName; }

void Animation::advance(float dt) {
    if (!current_) return;
    // A clip started this frame shows its first pose before it moves on.
    if (fresh_) fresh_ = false;
    else time_ += dt * std::max(speed, 0.0f);
    const AnimationClip& clip = *current_;
    if (clip.wrap == AnimWrap::Loop) {
        // With length 2, a time of 2.5 wraps to 0.5.
        if (clip.length > 0) time_ = std::fmod(time_, clip.length);
        clip.apply(object(), time_);
        return;
    }
    if (time_ >= clip.length) {
        // The end pose must come before stop, which releases hold_ and may free the clip.
        clip.apply(object(), clip.length);
        stop();
        return;
    }
    clip.apply(object(), time_);
}

}  // namespace eng
