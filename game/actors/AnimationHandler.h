#pragma once
// Keeps the default clip of its object's animation running: asked for at start and again every
// frame, so a clip that plays once starts over when it ends.

#include <memory>

#include "engine/core/Behaviour.h"

namespace eng {
class AnimationClip;
}

namespace game {

class AnimationHandler : public eng::Behaviour {
public:
    // Registers the designer fields and handlers under the type's scene name.
    static void describe(eng::TypeBuilder<AnimationHandler>& type);

    std::shared_ptr<eng::AnimationClip> aClip;  // kept for the scene; the animation's own default clip plays

    void onFirstFrame() override;
    void onFrame() override;

private:
    void keepPlaying();
    bool warned_ = false;
};

}  // namespace game
