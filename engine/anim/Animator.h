#pragma once
// An animator: loops one clip for as long as it is enabled on an active object, and holds the pose
// where it is when switched off (switching it on again goes on from there).

#include <memory>

#include "engine/core/Behaviour.h"

namespace eng {

class AnimationClip;

class Animator : public Behaviour {
public:
    // ---- Designer fields ------------------------------------------------------------------
    std::shared_ptr<AnimationClip> clip;  // looped whatever the clip's own wrap says
    float speed = 1;                      // playback rate, >= 0

    // Seconds into the clip.
    float time() const { return time_; }
    // Back to the clip's start (the pose follows at the next frame).
    void restart() { time_ = 0; }

protected:
    void onAttached() override;
    void onDetached() override;

private:
    friend class AnimationSystem;
    void advance(float dt);
    float time_ = 0;
};

}  // namespace eng
