#pragma once
// The on-screen joystick of the rider scenes, for touches on phones and the mouse on desktops. It
// sits on the knob: a small image the player drags within maxJoyDelta of its rest place. Dragging
// sideways turns the character (the object tagged "Player"), dragging up walks or runs it forward
// at one of three speeds by the drag's length, and holding the knob low (below kBackwardBelow)
// steps it backwards at kBackwardSpeed. Knob places are normalised screen coordinates.

#include <string>
#include <vector>

#include "game/actors/JoystickRider.h"

namespace game {

class PlayerJoyStickMouse : public JoystickRider {
public:
    // Registers the designer fields and handlers under the type's scene name.
    static void describe(eng::TypeBuilder<PlayerJoyStickMouse>& type);

    // ---- Designer fields (the rest are the rider's) -----------------------------------------
    std::string Anims, Anim2;  // kept for the scene

    // ---- Moments --------------------------------------------------------------------------
    void onFirstFrame() override;
    void onFrame() override;

    void runWalkAnimBack(int k);

private:
    // Speed tiers 0.5, 1.5, 3 by the drag's length; returns the knob's new place.
    eng::Vec3 moveJoyStick();
    void release();

    std::vector<std::string> AnimationClipsWalk2;
    eng::Vec3 TouchPosition{0};
    int fingerId = 0;
};

}  // namespace game
