#pragma once
// The knob of an on-screen joystick: a small image on a canvas whose place is read and set in
// normalised screen coordinates (0..1 across the screen's width and height, from the bottom
// left), whatever the canvas's scaling. Both joystick riders steer with one.

#include "engine/core/Maths.h"

namespace eng {
class Input;
class SceneObject;
}  // namespace eng

namespace game {

class JoystickKnob {
public:
    // The centre of the knob's rectangle; (0, 0) off a canvas.
    static eng::Vec2 position(const eng::SceneObject& knob, const eng::Input& in);
    // Moves the knob's centre there by its layout position; nothing when it is there already.
    static void moveTo(eng::SceneObject& knob, const eng::Vec2& normalised, const eng::Input& in);
    // The knob shows an image and that image covers the point (pixels from the bottom left).
    static bool hits(const eng::SceneObject& knob, const eng::Vec2& pixels);
    // The point in normalised screen coordinates.
    static eng::Vec2 normalised(const eng::Vec2& pixels, const eng::Input& in);
    // rest + (pointer − rest) shortened to at most maxDelta.
    static eng::Vec2 clampedAround(const eng::Vec2& rest, const eng::Vec2& pointer, float maxDelta);
};

}  // namespace game
