#pragma once
// Feeds the engine's input from SDL events: keys by name, mouse buttons, position and wheel,
// touches, and the screen size. Positions become pixels from the bottom left of the drawable.
// Without a touch screen the left mouse button also acts as finger 0, as on a phone.

#include <SDL.h>

#include <cstdint>
#include <map>
#include <string>

#include "engine/core/Maths.h"

namespace eng {
class Input;
}

namespace app {

// The engine's name of an SDL key ("a", "7", "up", "left shift", "return"); empty when unmapped.
std::string keyName(SDL_Keycode key);

class SdlInput {
public:
    SdlInput(SDL_Window* window, eng::Input& input);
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
};

}  // namespace app
