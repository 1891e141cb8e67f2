/*
 * Turns pointer events into paired down and up calls, with pressed_ recording whether an up call
 * is still owed.
 */
#include "engine/ui/HoldButton.h"

namespace eng {

void HoldButton::pointerDown() {
    if (pressed_ || !interactable()) return;
    pressed_ = true;
    invokeAll(onDown);
    // Runs over a copy, so a listener can add more listeners during the loop.
    auto ls = downListeners_;
    for (auto& l : ls) l();
}

void HoldButton::pointerUp(bool /*over*/) { release(); }

void HoldButton::cancelPress() { release(); }

void HoldButton::release() {
    if (!pressed_) return;
    pressed_ = false;
    invokeAll(onUp);
    auto ls = upListeners_;
    for (auto& l : ls) l();
}

}  // namespace eng
