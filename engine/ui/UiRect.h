#pragma once
// The layout of a widget object: a rectangle placed inside its parent's rectangle by anchors, a
// pivot, a position and a size, in the units of its canvas (see Canvas.h), so that the layout
// follows the screen's size. The object's own scale (x, y) scales it and everything under it about
// its pivot (panels open by scaling from 0 to 1); its position and rotation are not used.
//
//   anchors min/max: 0..1 of the parent's width and height, from its bottom left; equal anchors
//     pin a point of the parent, different ones stretch with it
//   size = (anchorMax − anchorMin) × parent size + sizeDelta
//   pivot point = the point between the anchors at `pivot` + anchoredPosition
// An object under a canvas without a UiRect fills its parent's rectangle.

#include "engine/core/Component.h"
#include "engine/core/Maths.h"
#include "engine/ui/ScreenRect.h"

namespace eng {

class Canvas;
class SceneObject;

// Where a UI object lies: its rectangle in its parent's unscaled space and the map from that
// space to the screen (screen = offset + scale × local), all in pixels from the bottom left.
struct UiPlacement {
    ScreenRect local;  // the object's rectangle before the scales of itself and its ancestors
    Vec2 offset{0, 0};  // pixels
    Vec2 scale{1, 1};  // product of the object scales from the canvas down, including its own
    float unit = 1;  // screen pixels per canvas unit, before the object scales
    ScreenRect screen() const;
};

class UiRect : public Component {
public:
    ENG_COMPONENT_KIND(UiRect);

    Vec2 anchorMin{0.5f, 0.5f};  // 0..1 of the parent's size, from its bottom left
    Vec2 anchorMax{0.5f, 0.5f};  // 0..1 of the parent's size, from its bottom left
    Vec2 pivot{0.5f, 0.5f};  // 0..1 of the own size, from the bottom left
    Vec2 anchoredPosition{0, 0};  // canvas units from the anchor point to the pivot
    Vec2 sizeDelta{100, 100};  // canvas units added to the anchors' span

    // Pixels from the screen's bottom left, with every scale applied; empty when the object is
    // not under a canvas.
    ScreenRect screenRect() const;
    bool containsScreenPoint(const Vec2& pixels) const;
    // Fills the parent: anchors 0..1, no offsets.
    void stretchToParent();

    // The placement of an object inside its parent's placement (the canvas root's is the screen).
    static UiPlacement place(const UiPlacement& parent, const SceneObject& object);
    // The same with the object's layout already at hand (null: it has none).
    static UiPlacement place(const UiPlacement& parent, const SceneObject& object, const UiRect* rect);
    // The placement of an object from its canvas down; false when it is not under a canvas.
    static bool placementOf(const SceneObject& object, int screenWidth, int screenHeight, UiPlacement& out);
};

}  // namespace eng
