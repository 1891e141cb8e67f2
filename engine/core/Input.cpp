/*
 * Collects input as it arrives and turns it into a stable picture for one frame. The feeding calls
 * change raw state only; beginFrame copies that into what the queries read, and endFrame makes it
 * the previous frame, so the two must alternate around the game's update. Keyboard, mouse buttons
 * and controller share one map of named keys, in which the controller has its own flag beside the
 * fed one. Touches follow the same cycle, with each finger kept until its end has been reported.
 * While an overlay blocks input, the key, axis and touch queries read as idle although feeding
 * goes on.
 */
#include "engine/core/Input.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace eng {

namespace {
std::string mouseKey(int b) { return "mouse " + std::to_string(b); }
}  // namespace

// Returns null both for a key that was never fed and while input is blocked, so the three queries
// below answer false in either case.
const Input::KeyState* Input::key(std::string_view k) const {
    if (blocked()) return nullptr;
    auto it = keys_.find(std::string(k));
    return it == keys_.end() ? nullptr : &it->second;
}

bool Input::held(std::string_view k) const {
    auto* s = key(k);
    return s && (s->now || s->tapped);
}
bool Input::pressed(std::string_view k) const {
    auto* s = key(k);
    // A key fed down and up between two frames has now false and tapped true, so for that one
    // frame it reads as pressed, held and released together.
    return s && ((s->now && !s->before) || (s->tapped && !s->before));
}
bool Input::released(std::string_view k) const {
    auto* s = key(k);
    return s && ((!s->now && s->before) || s->tapped);
}
bool Input::mouseHeld(int b) const { return held(mouseKey(b)); }
bool Input::mousePressed(int b) const { return pressed(mouseKey(b)); }
bool Input::mouseReleased(int b) const { return released(mouseKey(b)); }

const std::vector<Touch>& Input::touches() const {
    // Static because the result is a reference and must outlive the call.
    static const std::vector<Touch> none;
    return blocked() ? none : touches_;
}

float Input::axis(std::string_view name) const {
    if (blocked()) return 0.0f;
    if (name == "Mouse X") return mouseDelta_.x * 0.1f;
    if (name == "Mouse Y") return mouseDelta_.y * 0.1f;
    if (name == "Mouse ScrollWheel") return scrollThisFrame_ * 0.1f;
    // Opposite directions cancel: right and left together give 1 - 1 = 0, while right and d
    // together still give 1.
    if (name == "Horizontal")
        return (held("right") || held("d") ? 1.0f : 0.0f) - (held("left") || held("a") ? 1.0f : 0.0f);
    if (name == "Vertical")
        return (held("up") || held("w") ? 1.0f : 0.0f) - (held("down") || held("s") ? 1.0f : 0.0f);
    return 0.0f;
}

// Takes the new state of both sources at once, so letting go of one while the other holds is not a
// release. A caller that changes one source passes the other's current flag.
void Input::feed(KeyState& s, bool keyboard, bool pad) {
    const bool was = s.down || s.padDown;
    s.down = keyboard;
    s.padDown = pad;
    // A press and release inside one frame still counts as a press and a release.
    if (was && !(keyboard || pad) && !s.now) s.tapped = true;
}

void Input::setKey(std::string_view k, bool down) {
    KeyState& s = keys_[std::string(k)];
    feed(s, down, s.padDown);
}

// ---- Game controller ----------------------------------------------------------------------------

namespace {

enum Stick { kStickUp, kStickDown, kStickLeft, kStickRight };

struct PadKey {
    const char* key;
    std::array<PadButton, 3> buttons;  // any of these holds the key (Count: unused slot)
    int stick;                         // the stick direction that holds it too, or -1
};

constexpr PadButton kNone = PadButton::Count;
constexpr PadKey kPadKeys[] = {
    {"up", {PadButton::DpadUp, PadButton::South, kNone}, kStickUp},
    {"down", {PadButton::DpadDown, PadButton::West, kNone}, kStickDown},
    {"left", {PadButton::DpadLeft, PadButton::LeftShoulder, kNone}, kStickLeft},
    {"right", {PadButton::DpadRight, PadButton::RightShoulder, kNone}, kStickRight},
    {"escape", {PadButton::East, PadButton::Start, PadButton::Back}, -1},
    {"space", {PadButton::North, kNone, kNone}, -1},
};

float clampAxis(PadAxis axis, float v) {
    // NaN must be replaced first, since clamp would pass it through. An infinity becomes the end
    // of the range on its side, and a negative one on a trigger then clamps to 0.
    if (!std::isfinite(v)) v = std::isnan(v) ? 0.0f : (v > 0 ? 1.0f : -1.0f);
    const bool trigger = axis == PadAxis::TriggerLeft || axis == PadAxis::TriggerRight;
    return std::clamp(v, trigger ? 0.0f : -1.0f, 1.0f);
}

}  // namespace

void Input::setPadButton(PadButton button, bool down) {
    if (button == PadButton::Count) return;
    padButtons_[static_cast<int>(button)] = down;
    refreshPadKeys();
}

void Input::setPadAxis(PadAxis axis, float value) {
    if (axis == PadAxis::Count) return;
    padAxes_[static_cast<int>(axis)] = clampAxis(axis, value);
    // Each direction holds past kStickPress and lets go under kStickRelease, so a thumb resting
    // near the threshold does not flicker the key.
    const float x = padAxes_[static_cast<int>(PadAxis::LeftX)];
    const float y = padAxes_[static_cast<int>(PadAxis::LeftY)];
    // The order must match the Stick enum, which indexes stickHeld_. For example, 0.4 from rest
    // does not press; after 0.5 has pressed, 0.4 still holds and 0.35 lets go.
    const float along[4] = {y, -y, -x, x};
    for (int d = 0; d < 4; ++d) stickHeld_[d] = stickHeld_[d] ? along[d] > kStickRelease : along[d] >= kStickPress;
    refreshPadKeys();
}

void Input::padRemoved() {
    std::fill(std::begin(padButtons_), std::end(padButtons_), false);
    std::fill(std::begin(padAxes_), std::end(padAxes_), 0.0f);
    std::fill(std::begin(stickHeld_), std::end(stickHeld_), false);
    refreshPadKeys();
}

// Works out each mapped key afresh from its buttons and stick direction, because several can hold
// the same key: letting go of DpadUp while South is down keeps "up" held.
void Input::refreshPadKeys() {
    for (const PadKey& m : kPadKeys) {
        bool held = m.stick >= 0 && stickHeld_[m.stick];
        for (PadButton b : m.buttons) held = held || (b != kNone && padButtons_[static_cast<int>(b)]);
        auto it = keys_.find(m.key);
        if (it == keys_.end()) {
            if (!held) continue;
            it = keys_.emplace(m.key, KeyState{}).first;
        }
        // Feeds only on a change and passes the keyboard's flag along untouched, so a key also
        // held there stays down.
        if (it->second.padDown != held) feed(it->second, it->second.down, held);
    }
}

void Input::setMouseButton(int b, bool down) { setKey(mouseKey(b), down); }
void Input::setMousePosition(const Vec2& p) { mouse_ = p; }

void Input::touchDown(int id, const Vec2& p) {
    auto [it, inserted] = fingers_.try_emplace(id);
    // An id that comes down again before its old touch was removed starts over as a new touch, but
    // keeps its single place in fingerOrder_.
    it->second = Finger{p, p, TouchPhase::Began, false, true};
    if (inserted || std::find(fingerOrder_.begin(), fingerOrder_.end(), id) == fingerOrder_.end())
        fingerOrder_.push_back(id);
}

void Input::touchMove(int id, const Vec2& p) {
    auto it = fingers_.find(id);
    if (it == fingers_.end()) return;
    it->second.pos = p;
}

void Input::touchUp(int id, const Vec2& p) {
    auto it = fingers_.find(id);
    if (it == fingers_.end()) return;
    it->second.pos = p;
    // Only marks the finger. It stays in the map so that beginFrame can report Ended, after which
    // endFrame removes it.
    it->second.fedUp = true;
}

void Input::releaseAll() {
    std::fill(std::begin(padButtons_), std::end(padButtons_), false);
    std::fill(std::begin(padAxes_), std::end(padAxes_), 0.0f);
    std::fill(std::begin(stickHeld_), std::end(stickHeld_), false);
    // Clears the flags directly instead of through feed, so no tap is recorded here. A key that
    // was held in the last frame still reads as released in the next.
    for (auto& [name, s] : keys_) s.down = s.padDown = false;
    for (auto& [id, f] : fingers_) f.fedUp = true;
}

void Input::beginFrame() {
    for (auto& [name, s] : keys_) s.now = s.down || s.padDown;
    // Movement is measured from the position at the last endFrame, so moves fed in between add up
    // to one delta.
    mouseDelta_ = mouse_ - mouseAtFrameStart_;
    scrollThisFrame_ = scroll_;
    scroll_ = 0;
    touches_.clear();
    for (int id : fingerOrder_) {
        Finger& f = fingers_[id];
        Touch t;
        t.fingerId = id;
        t.position = f.pos;
        t.deltaPosition = f.fresh ? Vec2(0, 0) : f.pos - f.lastPos;
        // Began wins over Ended: a finger that went down and up before this call reports Began now
        // and Ended in the next frame.
        if (f.fresh)
            t.phase = TouchPhase::Began;
        else if (f.fedUp)
            t.phase = TouchPhase::Ended;
        else
            t.phase = f.pos != f.lastPos ? TouchPhase::Moved : TouchPhase::Stationary;
        f.phase = t.phase;
        touches_.push_back(t);
    }
}

void Input::endFrame() {
    for (auto& [name, s] : keys_) {
        s.before = s.now;
        s.tapped = false;
    }
    mouseAtFrameStart_ = mouse_;
    // A finger that began and ended in the same frame ends in the next one.
    std::vector<int> keep;
    for (int id : fingerOrder_) {
        Finger& f = fingers_[id];
        // Tests the phase that was reported, not fedUp, so a finger lifted after beginFrame
        // survives until its Ended has been seen.
        bool endedNow = f.phase == TouchPhase::Ended;
        if (endedNow) {
            fingers_.erase(id);
            continue;
        }
        f.fresh = false;
        f.lastPos = f.pos;
        keep.push_back(id);
    }
    fingerOrder_ = std::move(keep);
}

}  // namespace eng
