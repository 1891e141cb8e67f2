#pragma once
// A slider: a value between a minimum and a maximum that the player drags along the object's
// rectangle. Every change calls onValueChanged; a binding to a float handler without a designer
// argument receives the new value. The slider keeps its fill and handle rectangles in step.

#include "engine/core/Ref.h"
#include <vector>

#include "engine/ui/HandlerBinding.h"
#include "engine/ui/Selectable.h"

namespace eng {

class UiRect;

class Slider : public Selectable {
public:
    ENG_COMPONENT_KIND(Slider);

    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    float minValue = 0;
    float maxValue = 1;  // >= minValue
    bool wholeNumbers = false;  // round the value to whole numbers
    Direction direction = Direction::LeftToRight;
    Ref<UiRect> fillRect;  // stretched from the start to the value; may be null
    Ref<UiRect> handleRect;  // placed at the value; may be null
    std::vector<HandlerBinding> onValueChanged;

    float value() const { return value_; }
    // Clamps (and rounds) the value; calls onValueChanged when it changed.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    // 0..1 between the minimum and the maximum.
    float normalizedValue() const;
    void setNormalizedValue(float t) { setValue(minValue + (maxValue - minValue) * clamp01(t)); }

    void pointerDown() override;
    void pointerUp(bool over) override;
    void pointerAt(const Vec2& pixels) override;
    // Moves the fill and handle to the value (the UI system does this every frame).
    void updateVisuals();

private:
    float constrain(float v) const;
    float value_ = 0;
};

}  // namespace eng
