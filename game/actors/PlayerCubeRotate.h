#pragma once
// Turns its object about its own vertical axis at a steady number of turns per second.

#include "engine/core/Behaviour.h"

namespace game {

class PlayerCubeRotate : public eng::Behaviour {
public:
    // Registers the designer fields and handlers under the type's scene name.
    static void describe(eng::TypeBuilder<PlayerCubeRotate>& type);

    float speed = 0;  // turns per second about the object's own up axis (negative: the other way)

    void onFrame() override;
};

}  // namespace game
