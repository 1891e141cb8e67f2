#include "engine/core/Input.h"

#include <algorithm>

namespace eng {

namespace {
std::string mouseKey(int b) { return "mouse " + std::to_string(b); }
}  // namespace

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
    static const std::vector<Touch> none;
    return blocked() ? none : touches_;
}

float Input::axis(std::string_view name) const {
    if (blocked()) return 0.0f;
    if (name == "Mouse X") return mouseDelta_.x * 0.1f;
    if (name == "Mouse Y") return mouseDelta_.y * 0.1f;
    if (name == "Mouse ScrollWheel") return scrollThisFrame_ * 0.1f;
    if (name == "Horizontal")
        return (held("right") || held("d") ? 1.0f : 0.0f) - (held("left") || held("a") ? 1.0f : 0.0f);
    if (name == "Vertical")
        return (held("up") || held("w") ? 1.0f : 0.0f) - (held("down") || held("s") ? 1.0f : 0.0f);
    return 0.0f;
}

void Input::setKey(std::string_view k, bool down) {
    KeyState& s = keys_[std::string(k)];
    // A press and release inside one frame still counts as a press and a release.
    if (!down && s.down && !s.now) s.tapped = true;
    s.down = down;
}

void Input::setMouseButton(int b, bool down) { setKey(mouseKey(b), down); }
void Input::setMousePosition(const Vec2& p) { mouse_ = p; }

void Input::touchDown(int id, const Vec2& p) {
    auto [it, inserted] = fingers_.try_emplace(id);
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
    it->second.fedUp = true;
}

void Input::releaseAll() {
    for (auto& [name, s] : keys_) s.down = false;
    for (auto& [id, f] : fingers_) f.fedUp = true;
}

void Input::beginFrame() {
    for (auto& [name, s] : keys_) s.now = s.down;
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
