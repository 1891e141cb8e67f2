#pragma once
// Holds on to the screen image of its object (fetched once at start) for layouts that rescale it.

#include "engine/core/Behaviour.h"

namespace eng {
class UiImage;
}

namespace game {

class MultiresolutionObject : public eng::Behaviour {
public:
    void onFirstFrame() override;

    eng::UiImage* image() const { return texture; }

private:
    eng::Ref<eng::UiImage> texture;
};

}  // namespace game
