#pragma once
// The touch-only twin of PlayerJoyStickMouse: the same knob, turning and forward and backward
// steps, with its own clip names and speed tiers (1, 2, 3). Only a single touch grabs the knob; the
// character moves while that touch stays on the left half of the screen, and the knob lets go when
// no finger is left. Nothing happens while the game is paused.

#include "game/actors/JoystickRider.h"

namespace game {

class PlayerJoyStick : public JoystickRider {
public:
    // Registers the designer fields and handlers under the type's scene name.
    static void describe(eng::TypeBuilder<PlayerJoyStick>& type);

    // ---- Designer fields (the rest are the rider's) -----------------------------------------
    int touchToWatch = -1;  // index of the touch holding the knob; −1 when free

    // ---- Moments --------------------------------------------------------------------------
    void onFirstFrame() override;
    void onFrame() override;

    // Speed tiers 1, 2, 3 by the drag's length; returns the knob's new place.
    eng::Vec3 moveJoyStick();
};

}  // namespace game
