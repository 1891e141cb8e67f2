/*
 * Translates SDL events into calls on the engine's input object. handle() takes one event at a
 * time, names the key, button or axis through the free functions at the top, turns positions into
 * drawable pixels with y upwards, and passes the result on. Mouse and finger positions depend on
 * the sizes refreshScreenSize() last stored, so it has to run again after a resize. The mouse
 * stands in for a finger until a real finger event arrives, and releaseAll() drops the record of
 * what is held so that late release events find nothing to end.
 */
#include "app/window/SdlInput.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Input.h"

namespace app {

// Letters, digits, F1 to F12 and keypad 1 to 9 are consecutive keycodes in SDL, so their names
// come from the distance to the first one: SDLK_F5 gives 1 + 4, "f5". Keypad digits get brackets
// to differ from the main row: "[7]" against "7".
std::string keyName(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return std::string(1, static_cast<char>('a' + (key - SDLK_a)));
    if (key >= SDLK_0 && key <= SDLK_9) return std::string(1, static_cast<char>('0' + (key - SDLK_0)));
    if (key >= SDLK_F1 && key <= SDLK_F12) return "f" + std::to_string(1 + key - SDLK_F1);
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return "[" + std::to_string(1 + key - SDLK_KP_1) + "]";
    switch (key) {
        case SDLK_UP: return "up";
        case SDLK_DOWN: return "down";
        case SDLK_LEFT: return "left";
        case SDLK_RIGHT: return "right";
        case SDLK_SPACE: return "space";
        case SDLK_RETURN: return "return";
        case SDLK_ESCAPE: return "escape";
        case SDLK_BACKSPACE: return "backspace";
        case SDLK_TAB: return "tab";
        case SDLK_DELETE: return "delete";
        case SDLK_LSHIFT: return "left shift";
        case SDLK_RSHIFT: return "right shift";
        case SDLK_LCTRL: return "left ctrl";
        case SDLK_RCTRL: return "right ctrl";
        case SDLK_LALT: return "left alt";
        case SDLK_RALT: return "right alt";
        // SDL numbers keypad 0 after keypad 9, outside the range tested above, so it needs its own
        // case.
        case SDLK_KP_0: return "[0]";
        case SDLK_KP_ENTER: return "enter";
        case SDLK_MINUS: return "-";
        case SDLK_EQUALS: return "=";
        case SDLK_COMMA: return ",";
        case SDLK_PERIOD: return ".";
        case SDLK_SLASH: return "/";
        default: return {};
    }
}

eng::PadButton padButton(Uint8 b) {
    using eng::PadButton;
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: return PadButton::South;
        case SDL_CONTROLLER_BUTTON_B: return PadButton::East;
        case SDL_CONTROLLER_BUTTON_X: return PadButton::West;
        case SDL_CONTROLLER_BUTTON_Y: return PadButton::North;
        case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
        case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::DpadRight;
        default: return PadButton::Count;
    }
}

// The right stick's axes end up as Count. padAxisValue() therefore flips just the left stick's y;
// mapping the right stick's y here would need the same flip there.
eng::PadAxis padAxis(Uint8 a) {
    using eng::PadAxis;
    switch (a) {
        case SDL_CONTROLLER_AXIS_LEFTX: return PadAxis::LeftX;
        case SDL_CONTROLLER_AXIS_LEFTY: return PadAxis::LeftY;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return PadAxis::TriggerLeft;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return PadAxis::TriggerRight;
        default: return PadAxis::Count;
    }
}

// Triggers run from 0 to 32767 in SDL, so they come out as 0 to 1. A left stick pushed fully up
// reads -32768, is clamped from about -1.00003 to -1, then negated to 1.
float padAxisValue(Uint8 a, Sint16 raw) {
    // -32768 is one step further than 32767; both ends read as a full deflection.
    const float v = std::max(-1.0f, static_cast<float>(raw) / 32767.0f);
    return a == SDL_CONTROLLER_AXIS_LEFTY ? -v : v;
}

SdlInput::SdlInput(SDL_Window* window, eng::Input& input) : window_(window), input_(input) {
    input_.setPlatform(eng::Platform::Desktop);
    // With no touch device known to SDL the left button plays finger 0. This is a first answer;
    // handle() withdraws it at the first finger event.
    mouseAsTouch_ = SDL_GetNumTouchDevices() == 0;
    input_.setMouseIsTouch(mouseAsTouch_);
    refreshScreenSize();
}

// Window units and drawable pixels differ on high-density displays: a 1280x768 window with a
// 2560x1536 drawable gives a scale of 2 on both axes. Sizes are held to at least 1, so a zero size
// neither divides by zero nor reaches the engine as an empty screen.
void SdlInput::refreshScreenSize() {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GL_GetDrawableSize(window_, &drawableW_, &drawableH_);
    drawableW_ = std::max(drawableW_, 1);
    drawableH_ = std::max(drawableH_, 1);
    scaleX_ = static_cast<float>(drawableW_) / static_cast<float>(std::max(ww, 1));
    scaleY_ = static_cast<float>(drawableH_) / static_cast<float>(std::max(wh, 1));
    input_.setScreenSize(drawableW_, drawableH_);
}

// SDL counts y down from the top. At scale 2 with a drawable 1536 high, window point (100, 50)
// becomes (200, 1436).
eng::Vec2 SdlInput::toPixels(int x, int y) const {
    return {static_cast<float>(x) * scaleX_, static_cast<float>(drawableH_) - static_cast<float>(y) * scaleY_};
}

// Gives the finger number for an SDL finger id, or -1 when the id is unknown and create is false.
// A known id keeps its number until the finger lifts or releaseAll() clears the map.
int SdlInput::fingerSlot(SDL_FingerID id, bool create) {
    auto it = fingers_.find(id);
    if (it != fingers_.end()) return it->second;
    if (!create) return -1;
    // The lowest free finger number, as phones number their touches.
    int slot = 0;
    // The break leaves before ++slot, so slot still holds the free number. With 0 and 2 taken, the
    // first pass finds 0 in use and the second stops at 1.
    for (bool taken = true; taken; ++slot) {
        taken = false;
        for (auto& [k, v] : fingers_) taken = taken || v == slot;
        if (!taken) break;
    }
    fingers_[id] = slot;
    return slot;
}

// The controllers opened in handle() are owned here, so this object has to go before SDL's
// controller subsystem is shut down.
SdlInput::~SdlInput() {
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
}

// A finger still on the glass afterwards has no slot, so its motion and lift are ignored until it
// touches down again. Likewise a mouse button released later sends no touchUp. Controllers stay
// open.
void SdlInput::releaseAll() {
    input_.releaseAll();
    mouseTouchDown_ = false;
    fingers_.clear();
}

void SdlInput::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat sends further key-down events while a key is held; passing them on would
            // look like new presses.
            if (e.key.repeat) break;
            const std::string name = keyName(e.key.keysym.sym);
            if (!name.empty()) input_.setKey(name, e.type == SDL_KEYDOWN);
            break;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // SDL's copy of a touch
            const eng::Vec2 p = toPixels(e.motion.x, e.motion.y);
            input_.setMousePosition(p);
            // A finger has no hover, so mouse motion counts as a touch move just while the left
            // button is down.
            if (mouseAsTouch_ && mouseTouchDown_) input_.touchMove(0, p);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            const eng::Vec2 p = toPixels(e.button.x, e.button.y);
            input_.setMousePosition(p);
            // Extra buttons, such as the side ones, stay at -1 and update the position alone.
            int button = -1;
            if (e.button.button == SDL_BUTTON_LEFT) button = 0;
            else if (e.button.button == SDL_BUTTON_RIGHT) button = 1;
            else if (e.button.button == SDL_BUTTON_MIDDLE) button = 2;
            if (button >= 0) input_.setMouseButton(button, down);
            if (mouseAsTouch_ && button == 0) {
                // The two tests keep touchDown and touchUp paired: a release whose press was
                // already dropped by releaseAll() does not end a touch twice.
                if (down && !mouseTouchDown_) input_.touchDown(0, p);
                if (!down && mouseTouchDown_) input_.touchUp(0, p);
                mouseTouchDown_ = down;
            }
            break;
        }
        case SDL_MOUSEWHEEL:
            // With flipped ("natural") scrolling SDL reports the opposite sign, so a flipped y of
            // -1 is passed on as 1.
            if (e.wheel.which != SDL_TOUCH_MOUSEID)
                input_.addScroll(static_cast<float>(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (mouseAsTouch_) {
                // A touch screen appeared after all: from now on only real touches count.
                mouseAsTouch_ = false;
                input_.setMouseIsTouch(false);
                // The mouse's touch is not in fingers_, so the real finger is about to get number
                // 0 as well. Ending the mouse's touch first keeps the two from overlapping.
                if (mouseTouchDown_) input_.touchUp(0, input_.mousePosition());
                mouseTouchDown_ = false;
            }
            // Finger positions arrive as fractions of the window from the top left, so they scale
            // by the drawable size directly, not through toPixels(). On a 1280x768 drawable (0.25,
            // 0.25) becomes (320, 576).
            const eng::Vec2 p{e.tfinger.x * static_cast<float>(drawableW_), (1 - e.tfinger.y) * static_cast<float>(drawableH_)};
            const int slot = fingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (slot < 0) break;
            if (e.type == SDL_FINGERDOWN) input_.touchDown(slot, p);
            else if (e.type == SDL_FINGERMOTION) input_.touchMove(slot, p);
            else {
                input_.touchUp(slot, p);
                // Erased after touchUp has used the number; from here the next finger down may
                // take it.
                fingers_.erase(e.tfinger.fingerId);
            }
            break;
        }
        case SDL_CONTROLLERDEVICEADDED: {
            // which is the device index here; later events name the instance id.
            if (!SDL_IsGameController(e.cdevice.which)) break;
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
                // SDL counts opens of one controller, so a second open of a known pad is closed
                // again to drop the extra count, leaving the one the map owns.
                if (pads_.count(id)) SDL_GameControllerClose(pad);
                else pads_[id] = pad;
            }
            break;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            // Here which is the instance id, the key of pads_, unlike in the added event.
            auto it = pads_.find(e.cdevice.which);
            if (it != pads_.end()) {
                SDL_GameControllerClose(it->second);
                pads_.erase(it);
            }
            // Whatever the pad held when it went is let go, as when the window loses focus.
            input_.padRemoved();
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            input_.setPadButton(padButton(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_CONTROLLERAXISMOTION:
            input_.setPadAxis(padAxis(e.caxis.axis), padAxisValue(e.caxis.axis, e.caxis.value));
            break;
        default: break;
    }
}

}  // namespace app
