#pragma once
// A graphic on a canvas: something with a colour that the UI draws in its object's rectangle and
// that can catch the pointer. Texts and images derive from it. Graphics draw in hierarchy order,
// later ones on top; the top-most one under the pointer takes it, so widgets beneath get nothing.

#include <cstdint>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Maths.h"
#include "engine/fx/AlphaTarget.h"
#include "engine/ui/ScreenRect.h"

namespace eng {

class UiDrawList;
class Picture;

// What a graphic needs to draw itself this frame.
struct UiPaint {
    UiDrawList* list = nullptr;
    ScreenRect rect;  // the object's rectangle, pixels from the top left
    float fontScale = 1;  // screen pixels per canvas unit, with the object scales
    float alpha = 1;  // product of the canvas groups' alphas above it, 0..1
    Colour tint{1, 1, 1, 1};  // a button's state colour, multiplied in
    const std::shared_ptr<Picture>* pictureOverride = nullptr;  // a button's state picture
    std::uint64_t objectId = 0;
};

// Tweens fade a widget through its colour's alpha.
class Widget : public Behaviour, public AlphaTarget {
public:
    ENG_COMPONENT_KIND(Widget);

    Colour colour{1, 1, 1, 1};  // multiplied into the picture or text; alpha 0..1
    bool raycastTarget = true;  // catches the pointer (and hides it from what lies beneath)

    // The object's rectangle, pixels from the screen's bottom left; empty off a canvas.
    ScreenRect screenRect() const;
    bool containsScreenPoint(const Vec2& pixels) const { return screenRect().contains(pixels); }

    // The colour's alpha, for fades.
    float alpha() const override { return colour.a; }
    void setAlpha(float a) override { colour.a = clamp01(a); }

    // Records the graphic's draw commands.
    virtual void paint(const UiPaint& paint) const = 0;
};

}  // namespace eng
