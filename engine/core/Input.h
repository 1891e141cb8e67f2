#pragma once
// Input state of one frame: keys by name, mouse buttons and position, raw axes, touches, a game
// controller, the screen size and the platform. The window feeds it from SDL; the headless runner
// drives the same calls. Screen positions are pixels from the bottom-left corner, y up.
//
// A game controller holds the keys the game already reads, so every screen that answers the
// keyboard answers the pad as well:
//   d-pad or left stick     "up", "down", "left", "right" (steer; the rod's line and turn)
//   south button (A)        "up"     (go; reel in while fishing)
//   west button (X)         "down"   (reverse; let the line out while fishing)
//   shoulders               "left", "right"
//   east button (B), start  "escape" (back; pause in play)
//   north button (Y)        "space"  (the next camera view)
// A key held on the keyboard and on the pad stays held until both let go.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Maths.h"

namespace eng {

enum class Platform { Desktop, Phone };

// The buttons and axes of a game controller, named by position as on SDL's standard layout.
enum class PadButton { South, East, West, North, Back, Start, LeftShoulder, RightShoulder,
                       DpadUp, DpadDown, DpadLeft, DpadRight, Count };
enum class PadAxis { LeftX, LeftY, TriggerLeft, TriggerRight, Count };
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position{0, 0};
    Vec2 deltaPosition{0, 0};
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    // ---- Queries (behaviours) -----------------------------------------------------------------
    // Key names: "up", "down", "left", "right", "a".."z", "0".."9", "space", "left shift",
    // "escape", "return", ...; mouse buttons are "mouse 0", "mouse 1", "mouse 2".
    bool held(std::string_view key) const;
    bool pressed(std::string_view key) const;   // went down this frame
    bool released(std::string_view key) const;  // went up this frame
    bool mouseHeld(int button) const;
    bool mousePressed(int button) const;
    bool mouseReleased(int button) const;
    Vec2 mousePosition() const { return mouse_; }
    // "Mouse X", "Mouse Y" (movement this frame, 0.1 per pixel), "Mouse ScrollWheel" (0.1 per
    // notch), "Horizontal" and "Vertical" (-1, 0 or 1 from the arrows and WASD).
    float axis(std::string_view name) const;
    const std::vector<Touch>& touches() const;
    size_t touchCount() const { return touches().size(); }
    int screenWidth() const { return width_; }
    int screenHeight() const { return height_; }
    Platform platform() const { return platform_; }
    // Set by the window when it simulates touches from the mouse.
    bool mouseIsTouch() const { return mouseIsTouch_; }

    // ---- Full-screen overlays -------------------------------------------------------------------
    // While an overlay that covers the whole screen (an ad) is up, the game beneath must not react
    // to what the player does on it: keys, buttons, mouse movement, the wheel and touches all read
    // as idle. The pointer's position and the screen stay as they are. The UI, which routes the
    // pointers to the overlay itself, reads through a ReadThrough for the time it routes them.
    void setHeldByOverlay(bool on) { heldByOverlay_ = on; }
    bool heldByOverlay() const { return heldByOverlay_; }
    class ReadThrough {
    public:
        explicit ReadThrough(const Input& in) : in_(in), was_(in.readThrough_) { in_.readThrough_ = true; }
        ~ReadThrough() { in_.readThrough_ = was_; }
        ReadThrough(const ReadThrough&) = delete;
        ReadThrough& operator=(const ReadThrough&) = delete;

    private:
        const Input& in_;
        bool was_;
    };

    // ---- Feeding (window, runner, tests) ------------------------------------------------------
    void setKey(std::string_view key, bool down);
    void setMouseButton(int button, bool down);
    void setMousePosition(const Vec2& pixels);
    void addScroll(float notches) { scroll_ += notches; }
    // Starts, moves or ends a touch; the phase follows from the history of the finger.
    void touchDown(int fingerId, const Vec2& pixels);
    void touchMove(int fingerId, const Vec2& pixels);
    void touchUp(int fingerId, const Vec2& pixels);
    void setScreenSize(int width, int height) { width_ = width; height_ = height; }
    void setPlatform(Platform p) { platform_ = p; }
    void setMouseIsTouch(bool on) { mouseIsTouch_ = on; }
    // The game controller: a button down or up; an axis at -1..1 for the stick (x right, y up) or
    // 0..1 for a trigger. Out-of-range and non-finite values are clamped (NaN reads as 0).
    void setPadButton(PadButton button, bool down);
    void setPadAxis(PadAxis axis, float value);
    // The controller went away: nothing it held stays held.
    void padRemoved();
    // Stick deflection past which a direction holds its key, and below which it lets go again.
    static constexpr float kStickPress = 0.5f;
    static constexpr float kStickRelease = 0.35f;
    // Clears every held key and button, the controller's too (focus lost).
    void releaseAll();

    // Called by the engine: begin folds this frame's feed into the frame's state; end ages it.
    void beginFrame();
    void endFrame();

private:
    struct KeyState {
        bool down = false;      // fed state (keyboard, mouse)
        bool padDown = false;   // held by the game controller
        bool now = false;       // state this frame
        bool before = false;    // state last frame
        bool tapped = false;    // went down and up between two frames
    };
    const KeyState* key(std::string_view k) const;
    void feed(KeyState& s, bool keyboard, bool pad);
    void refreshPadKeys();
    bool padButtons_[static_cast<int>(PadButton::Count)] = {};
    float padAxes_[static_cast<int>(PadAxis::Count)] = {};
    bool stickHeld_[4] = {};  // up, down, left, right, with the stick's hysteresis
    bool blocked() const { return heldByOverlay_ && !readThrough_; }
    std::unordered_map<std::string, KeyState> keys_;
    Vec2 mouse_{0, 0};
    Vec2 mouseAtFrameStart_{0, 0};
    Vec2 mouseDelta_{0, 0};
    float scroll_ = 0, scrollThisFrame_ = 0;
    struct Finger { Vec2 pos; Vec2 lastPos; TouchPhase phase; bool fedUp = false; bool fresh = true; };
    std::unordered_map<int, Finger> fingers_;
    std::vector<int> fingerOrder_;
    std::vector<Touch> touches_;
    int width_ = 800, height_ = 480;
    Platform platform_ = Platform::Desktop;
    bool mouseIsTouch_ = false;
    bool heldByOverlay_ = false;
    mutable bool readThrough_ = false;
};

}  // namespace eng
