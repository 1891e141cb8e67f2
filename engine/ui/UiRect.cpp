/*
 * Turns anchors, pivots and scales into screen rectangles. placementOf climbs from an object to
 * the nearest canvas, then runs place on the way back down, each result serving as the parent of
 * the next. A placement keeps its unscaled rectangle apart from the offset and scale, and screen
 * combines them.
 */
#include "engine/ui/UiRect.h"

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace eng {

ScreenRect UiPlacement::screen() const {
    Vec2 a = offset + scale * local.min();
    Vec2 b = offset + scale * local.max();
    // A negative scale swaps the corners, so they are sorted before the width and height are
    // taken.
    Vec2 lo = glm::min(a, b), hi = glm::max(a, b);
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

UiPlacement UiRect::place(const UiPlacement& parent, const SceneObject& object) {
    return place(parent, object, object.get<UiRect>());
}

UiPlacement UiRect::place(const UiPlacement& parent, const SceneObject& object, const UiRect* r) {
    const ScreenRect& p = parent.local;
    UiPlacement out = parent;
    Vec2 pivotPoint;
    if (r) {
        const Vec2 lo = p.min() + r->anchorMin * p.size();
        const Vec2 hi = p.min() + r->anchorMax * p.size();
        // The anchor span is already in pixels, while sizeDelta is in canvas units: anchors 0 and
        // 1 in a 400 pixel parent with unit 2 and a delta of -20 give 360.
        const Vec2 size = (hi - lo) + r->sizeDelta * parent.unit;
        pivotPoint = lo + (hi - lo) * r->pivot + r->anchoredPosition * parent.unit;
        const Vec2 min = pivotPoint - size * r->pivot;
        out.local = {min.x, min.y, size.x, size.y};
    } else {
        out.local = p;
        pivotPoint = p.centre();
    }
    // The object's scale works about its pivot, on itself and everything below it.
    const Vec3& s3 = object.transform().localScale();
    const Vec2 s{s3.x, s3.y};
    // Keeps the pivot in place while scaling. Under an unscaled parent, a pivot at 100 with scale
    // 0.5 gives offset 50, and 50 + 0.5 × 100 is 100 again.
    out.offset = parent.offset + parent.scale * (pivotPoint - s * pivotPoint);
    out.scale = parent.scale * s;
    return out;
}

bool UiRect::placementOf(const SceneObject& object, int screenWidth, int screenHeight, UiPlacement& out) {
    std::vector<const SceneObject*> chain;
    const Canvas* canvas = nullptr;
    for (const SceneObject* o = &object; o; o = o->parent()) {
        // Stops before the canvas object joins the chain, so its own UiRect and scale play no part
        // and its space is the whole screen.
        if ((canvas = o->get<Canvas>())) break;
        chain.push_back(o);
    }
    if (!canvas) return false;
    UiPlacement p;
    p.local = {0, 0, static_cast<float>(screenWidth), static_cast<float>(screenHeight)};
    p.unit = canvas->scaleFor(screenWidth, screenHeight);
    // The chain was gathered from the child up, but place needs the parent's result first, so it
    // runs in reverse.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) p = place(p, **it);
    out = p;
    return true;
}

ScreenRect UiRect::screenRect() const {
    const Input& in = object().engine().input();
    UiPlacement p;
    if (!placementOf(object(), in.screenWidth(), in.screenHeight(), p)) return {};
    return p.screen();
}

bool UiRect::containsScreenPoint(const Vec2& pixels) const { return screenRect().contains(pixels); }

void UiRect::stretchToParent() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {0, 0};
    sizeDelta = {0, 0};
}

}  // namespace eng
