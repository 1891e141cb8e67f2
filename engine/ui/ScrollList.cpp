/*
 * Stacks the active rows under the content rectangle and scrolls by moving that rectangle.
 * layoutNow measures the rows and stores their total height, from which maxScroll derives the
 * limit that setScrollOffset clamps to. Drags and wheel turns both go through setScrollOffset, so
 * they rely on the height from the last layout.
 */
#include "engine/ui/ScrollList.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace eng {

void ScrollList::onAttached() {
    if (auto* ui = engine().system<UiSystem>()) ui->track(*this);
}

void ScrollList::onDetached() {
    if (auto* ui = engine().system<UiSystem>()) ui->untrack(*this);
}

UiRect* ScrollList::contentRect() const {
    if (content) return content;
    SceneObject* first = object().child(0);
    return first ? first->get<UiRect>() : nullptr;
}

float ScrollList::viewportHeight() const {
    const Input& in = engine().input();
    UiPlacement p;
    if (!UiRect::placementOf(object(), in.screenWidth(), in.screenHeight(), p) || p.unit <= 0) return 0;
    return p.local.height / p.unit;
}

float ScrollList::pixelsPerUnit() const {
    const Input& in = engine().input();
    UiPlacement p;
    if (!UiRect::placementOf(object(), in.screenWidth(), in.screenHeight(), p)) return 1;
    // The floor keeps dragBy from dividing by zero while the list is scaled to 0.
    return std::max(1e-6f, p.unit * p.scale.y);
}

float ScrollList::maxScroll() const { return std::max(0.0f, contentHeight_ - viewportHeight()); }

void ScrollList::setScrollOffset(float units) {
    offset_ = std::clamp(units, 0.0f, maxScroll());
    // y runs up and layoutNow pins the content by its top edge, so a larger offset lifts it and
    // brings lower rows into view.
    if (UiRect* c = contentRect()) c->anchoredPosition.y = offset_;
}

void ScrollList::layoutNow() {
    UiRect* c = contentRect();
    if (!c) {
        rows_ = 0;
        contentHeight_ = 0;
        return;
    }
    // The content hangs from the viewport's top edge and spans its width.
    c->anchorMin = {0, 1};
    c->anchorMax = {1, 1};
    c->pivot = {0.5f, 1};
    c->anchoredPosition.x = 0;
    c->sizeDelta.x = 0;
    float y = paddingTop;
    int rows = 0;
    for (const auto& child : c->object().children()) {
        if (!child->activeSelf() || child->destroyRequested()) continue;
        UiRect* r = child->get<UiRect>();
        if (!r) continue;
        if (rows > 0) y += spacing;
        const float h = r->sizeDelta.y;
        r->anchorMin = {0, 1};
        r->anchorMax = {1, 1};
        r->pivot = {0.5f, 1};
        // With 30 left and 10 right, the row becomes 40 narrower and its centre moves 10 to the
        // right, which leaves exactly 30 and 10 at the sides.
        r->anchoredPosition = {(paddingLeft - paddingRight) * 0.5f, -y};
        r->sizeDelta.x = -(paddingLeft + paddingRight);
        y += h;
        ++rows;
    }
    rows_ = rows;
    contentHeight_ = y + paddingBottom;
    c->sizeDelta.y = contentHeight_;
    // Clamps the old offset again, because the content may have become shorter since the last
    // layout.
    setScrollOffset(offset_);
}

void ScrollList::dragBy(float pixelsY) {
    if (!scrollable) return;
    setScrollOffset(offset_ + pixelsY / pixelsPerUnit());
}

void ScrollList::scrollWheel(float notches) {
    if (!scrollable) return;
    // Turning up is positive and must lead back to the top, where the offset is 0, hence the
    // minus.
    setScrollOffset(offset_ - notches * wheelStep);
}

}  // namespace eng
