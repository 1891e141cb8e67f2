/*
 * Keeps a value within its range and converts between that value and positions along the
 * rectangle. A pointer position becomes a fraction, then passes through setNormalizedValue to
 * setValue, which constrains it, moves the visuals and notifies. updateVisuals goes the other way,
 * from value to fraction to anchors.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/UiRect.h"

namespace eng {

float Slider::constrain(float v) const {
    // Keeps the bounds in order: a maximum below the minimum collapses the range to the minimum.
    const float hi = std::max(minValue, maxValue);
    float c = clamp(v, minValue, hi);
    if (wholeNumbers) c = std::round(c);
    return c;
}

void Slider::setValueWithoutNotify(float v) {
    value_ = constrain(v);
    updateVisuals();
}

void Slider::setValue(float v) {
    const float c = constrain(v);
    // Compares the constrained value, so with whole numbers a drag from 2.1 to 2.4 stays at 2 and
    // notifies nobody.
    if (c == value_) return;
    value_ = c;
    updateVisuals();
    const FieldValue arg(static_cast<double>(value_));
    invokeAll(onValueChanged, &arg);
}

float Slider::normalizedValue() const {
    // Also keeps an empty range from dividing by zero below.
    if (maxValue <= minValue) return 0;
    return clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::pointerDown() {
    if (interactable()) pressed_ = true;
}

void Slider::pointerUp(bool) { pressed_ = false; }

void Slider::pointerAt(const Vec2& pixels) {
    if (!pressed_ || !interactable()) return;
    const UiRect* r = object().get<UiRect>();
    if (!r) return;
    const ScreenRect s = r->screenRect();
    float t = 0;
    switch (direction) {
        case Direction::LeftToRight: t = s.width > 0 ? (pixels.x - s.x) / s.width : 0; break;
        // At 30 pixels into a width of 120 this gives 0.75, where left to right gives 0.25. A
        // pointer outside the rectangle gives a fraction beyond 0..1, which setNormalizedValue
        // clamps.
        case Direction::RightToLeft: t = s.width > 0 ? 1 - (pixels.x - s.x) / s.width : 0; break;
        case Direction::BottomToTop: t = s.height > 0 ? (pixels.y - s.y) / s.height : 0; break;
        case Direction::TopToBottom: t = s.height > 0 ? 1 - (pixels.y - s.y) / s.height : 0; break;
    }
    setNormalizedValue(t);
}

void Slider::updateVisuals() {
    const float t = normalizedValue();
    const bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const int axis = horizontal ? 0 : 1;
    if (fillRect) {
        // A reversed fill grows from the far end: at t = 0.3 it spans 0.7 to 1.
        fillRect->anchorMin[axis] = reversed ? 1 - t : 0;
        fillRect->anchorMax[axis] = reversed ? 1 : t;
    }
    if (handleRect) {
        const float at = reversed ? 1 - t : t;
        handleRect->anchorMin[axis] = at;
        handleRect->anchorMax[axis] = at;
    }
}

}  // namespace eng
