#pragma once
// Where a text sits in its rectangle. Designers write the number.

namespace eng {

enum class TextAlign {
    UpperLeft = 0, UpperCenter = 1, UpperRight = 2,
    MiddleLeft = 3, MiddleCenter = 4, MiddleRight = 5,
    LowerLeft = 6, LowerCenter = 7, LowerRight = 8,
};

// 0 left, 0.5 centre, 1 right.
inline float horizontalOf(TextAlign a) { return static_cast<float>(static_cast<int>(a) % 3) * 0.5f; }
// 0 top, 0.5 middle, 1 bottom.
inline float verticalOf(TextAlign a) { return static_cast<float>(static_cast<int>(a) / 3) * 0.5f; }

}  // namespace eng
