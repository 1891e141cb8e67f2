#pragma once
// A drifting fishing boat of the scenery: pushed steadily along the world's forward axis,
// whichever way it faces.

#include "engine/core/Behaviour.h"

namespace game {

class FisherBoat : public eng::Behaviour {
public:
    // Registers the designer fields and handlers under the type's scene name.
    static void describe(eng::TypeBuilder<FisherBoat>& type);

    float force = 0;  // newtons of push per second of play along world +z (negative: towards -z)

    void onFrame() override;

private:
    bool warned_ = false;
};

}  // namespace game
