#pragma once
// Advances every animation and animator after the late moments, before drawing, in scaled time
// (a paused game holds every pose).

#include <vector>

#include "engine/core/EngineSystem.h"

namespace eng {

class Animation;
class Animator;

class AnimationSystem : public EngineSystem {
public:
    // Adds the system on the first call and installs the loader for clip files.
    static AnimationSystem& install(Engine& engine);
    ~AnimationSystem() override;

    void render(Engine& engine) override;
    // Before the drawing systems, so that they see this frame's poses.
    int order() const override { return -100; }

private:
    friend class Animation;
    friend class Animator;
    std::vector<Animation*> animations_;
    std::vector<Animator*> animators_;
};

}  // namespace eng
