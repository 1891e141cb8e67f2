/*
 * Turns a screen size into pixels per canvas unit, with 1 standing in for unusable settings or
 * sizes.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

namespace eng {

float Canvas::scaleFor(int screenWidth, int screenHeight) const {
    if (scaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
    // Keeps zero out of the divisions and log2 below.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenWidth <= 0 || screenHeight <= 0) return 1.0f;
    const float w = std::log2(static_cast<float>(screenWidth) / referenceResolution.x);
    const float h = std::log2(static_cast<float>(screenHeight) / referenceResolution.y);
    // 1600x480 against 800x480 at match 0.5: w = 1, h = 0, giving 2^0.5, about 1.41.
    return std::exp2(lerp(w, h, matchWidthOrHeight));
}

}  // namespace eng
