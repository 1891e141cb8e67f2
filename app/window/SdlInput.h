#pragma once
// Feeds the engine's input from SDL events: keys by name, mouse buttons, position and wheel,
// touches, and the screen size. Positions become pixels from the bottom left of the drawable.
// Without a touch screen the left mouse button also acts as finger 0, as on a phone. Game
// controllers (SDL's game controller API) are opened as they are plugged in and feed the engine's
// pad; every controller plugged in drives the same pad.

#include <SDL.h>

#include <cstdint>
#include <map>
#include <string>

#include "engine/core/Input.h"
#include "engine/core/Maths.h"

namespace app {

// The engine's name of an SDL key ("a", "7", "up", "left shift", "return"); empty when unmapped.
std::string keyName(SDL_Keycode key);

// The engine's pad button or axis for an SDL game controller one; Count when the game has no use
// for it.
eng::PadButton padButton(Uint8 sdlButton);
eng::PadAxis padAxis(Uint8 sdlAxis);
// An SDL axis reading (-32768..32767; sticks' y grows downwards) as the engine's -1..1 with y up.
float padAxisValue(Uint8 sdlAxis, Sint16 raw);

class SdlInput {
public:
    SdlInput(SDL_Window* window, eng::Input& input);
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;
    // Call once per event.
    void handle(const SDL_Event& e);
    // The drawable changed size (and at start).
    void refreshScreenSize();
    // The window lost focus: nothing stays held.
    void releaseAll();

private:
    eng::Vec2 toPixels(int windowX, int windowY) const;
    int fingerSlot(SDL_FingerID id, bool create);

    SDL_Window* window_;
    eng::Input& input_;
    int drawableW_ = 1, drawableH_ = 1;
    float scaleX_ = 1, scaleY_ = 1;  // drawable pixels per window unit
    bool mouseAsTouch_ = false;
    bool mouseTouchDown_ = false;
    std::map<SDL_FingerID, int> fingers_;
    std::map<SDL_JoystickID, SDL_GameController*> pads_;  // open controllers by instance id
};

}  // namespace app
