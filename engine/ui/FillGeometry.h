#pragma once
// The visible part of a partly filled image, as a triangle fan in the unit square (0..1, y up,
// origin at the image's bottom left). The same points serve as texture coordinates.

#include <vector>

#include "engine/core/Maths.h"

namespace eng {

enum class FillMethod {
    None = 0,        // the whole image, fill amount ignored
    Horizontal = 1,  // origin 0 fills from the left, 1 from the right
    Vertical = 2,    // origin 0 fills from the bottom, 1 from the top
    Radial360 = 3,   // origin 0 starts at the bottom, 1 right, 2 top, 3 left
};

// amount is clamped to 0..1; an empty result means nothing shows. clockwise only matters for
// radial fills.
std::vector<Vec2> fillFan(FillMethod method, int origin, float amount, bool clockwise);

// Area of a fan in the unit square (1 for a full image).
float fanArea(const std::vector<Vec2>& fan);

}  // namespace eng
