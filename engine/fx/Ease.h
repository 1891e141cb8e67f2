#pragma once
// Easing curves for tweens: each maps progress 0..1 to an eased 0..1 (the "back" and "elastic"
// curves overshoot on the way).

namespace eng {

enum class Ease {
    Linear = 0,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,     // pulls back a little before it goes
    OutBack,    // overshoots and settles: panels popping open
    InOutBack,
    OutBounce,
    OutElastic,
};

// t is clamped to 0..1; every curve gives 0 at 0 and 1 at 1.
float ease(Ease curve, float t);

}  // namespace eng
