#pragma once
// An image widget: a picture (or a plain colour when there is none) stretched over the object's
// rectangle, optionally only partly shown by a fill amount (gauges, radial timers).

#include <memory>

#include "engine/ui/FillGeometry.h"
#include "engine/ui/Widget.h"

namespace eng {

class Picture;

class UiImage : public Widget {
public:
    ENG_COMPONENT_KIND(UiImage);

    std::shared_ptr<Picture> picture;  // null: a solid rectangle of the colour
    FillMethod fillMethod = FillMethod::None;
    int fillOrigin = 0;  // see FillMethod for each method's origins
    bool fillClockwise = true;  // radial fills only

    // 0..1; values outside are clamped.
    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float amount) { fillAmount_ = clamp01(amount); }

    void paint(const UiPaint& paint) const override;

private:
    float fillAmount_ = 1;
};

}  // namespace eng
