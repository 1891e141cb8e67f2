#include "engine/ui/Button.h"

namespace eng {

void Button::click() {
    if (!interactable()) return;
    invokeAll(onClick);
    auto listeners = listeners_;  // a listener may add or remove listeners
    for (auto& l : listeners) l();
}

void Button::pointerDown() {
    if (interactable()) pressed_ = true;
}

void Button::pointerUp(bool over) {
    const bool wasPressed = pressed_;
    pressed_ = false;
    if (wasPressed && over) click();
}

}  // namespace eng
