#pragma once
// Animation by clip name: a set of clips that the object plays one at a time. Playing a clip stops
// the others; playing the clip that is already playing lets it go on (so a behaviour may ask for
// its walk every frame). A clip that plays once stops at its end and holds its last pose; a
// stopped clip leaves the pose where it was. Clips advance in scaled time after the late moments.

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"

namespace eng {

class AnimationClip;

class Animation : public Behaviour {
public:
    // ---- Designer fields ------------------------------------------------------------------
    std::vector<std::shared_ptr<AnimationClip>> clips;  // the clips playable by name
    std::shared_ptr<AnimationClip> defaultClip;         // played by play() and, when set, on enabling
    bool playAutomatically = true;                      // play the default clip whenever enabled
    float speed = 1;                                    // playback rate for every clip, >= 0

    // False (with one log line per unknown name) when there is no clip of that name.
    bool play(std::string_view clipName);
    // The default clip; false without one.
    bool play();
    void stop(std::string_view clipName);
    void stop();
    bool isPlaying(std::string_view clipName) const;
    bool isPlaying() const { return current_ != nullptr; }
    // The clip playing now (null: none) and how far into it, in seconds.
    const AnimationClip* current() const { return current_; }
    float time() const { return time_; }

    // The same for buttons and delayed calls, which bind handlers without results.
    void playNamed(const std::string& clipName) { play(clipName); }
    void stopNamed(const std::string& clipName) { stop(clipName); }
    void playDefault() { play(); }
    void stopAll() { stop(); }

    // By name among clips and the default clip; null when absent.
    const AnimationClip* find(std::string_view clipName) const;

    void onEnabled() override;

protected:
    void onAttached() override;
    void onDetached() override;

private:
    friend class AnimationSystem;
    void advance(float dt);

    const AnimationClip* current_ = nullptr;
    std::shared_ptr<AnimationClip> hold_;  // keeps the current clip alive if the lists change
    float time_ = 0;
    bool fresh_ = false;
    std::set<std::string, std::less<>> warned_;
};

}  // namespace eng
