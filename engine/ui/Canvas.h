#pragma once
// The root of a screen-space UI: everything under the canvas object is laid out over the whole
// screen and drawn on top of the 3D view, canvases with a higher sort order on top.
// With scaling by screen size, one canvas unit is screen/reference pixels, blended between the
// width and height ratios (in log space, so that 2× wider and 2× shorter cancel out).

#include "engine/core/Behaviour.h"
#include "engine/core/Maths.h"

namespace eng {

class Canvas : public Behaviour {
public:
    ENG_COMPONENT_KIND(Canvas);

    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{800, 480};  // pixels the layout was designed for, > 0
    float matchWidthOrHeight = 0;  // 0 follows the width, 1 the height, between blends
    float scaleFactor = 1;  // pixels per unit with a constant pixel size, > 0
    int sortOrder = 0;  // higher draws on top

    // Screen pixels per canvas unit on a screen of this size.
    float scaleFor(int screenWidth, int screenHeight) const;
};

}  // namespace eng
