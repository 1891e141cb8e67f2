#pragma once
// A vertical scrolling list. It sits on the viewport object; its content object holds one child
// per row. The list stacks the active rows from the top, each as tall as its own UiRect says
// (sizeDelta.y) and as wide as the content, grows the content to hold them all, and clips what
// lies outside the viewport. The player drags the list or turns the mouse wheel over it; a drag
// that starts on a button in a row scrolls instead of clicking.

#include "engine/core/Behaviour.h"

namespace eng {

class UiRect;

class ScrollList : public Behaviour {
public:
    ENG_COMPONENT_KIND(ScrollList);

    Ref<UiRect> content;  // the rows' parent; null: the first child of this object
    float spacing = 0;  // canvas units between rows, >= 0
    float paddingTop = 0;  // canvas units above the first row
    float paddingBottom = 0;  // canvas units below the last row
    float paddingLeft = 0;  // canvas units left of every row
    float paddingRight = 0;  // canvas units right of every row
    float wheelStep = 40;  // canvas units per notch of the mouse wheel
    bool scrollable = true;  // false: rows are laid out but the player cannot scroll

    // Canvas units from the top of the content to the top of the viewport, 0..maxScroll().
    float scrollOffset() const { return offset_; }
    void setScrollOffset(float units);
    float maxScroll() const;
    // Canvas units the rows take, with the padding and spacing.
    float contentHeight() const { return contentHeight_; }
    int rowCount() const { return rows_; }

    // Stacks the rows now (the UI system does this every frame before the pointer and drawing).
    void layoutNow();
    // A drag by this many pixels (y up) or wheel notches (up is positive).
    void dragBy(float pixelsY);
    void scrollWheel(float notches);

protected:
    void onAttached() override;
    void onDetached() override;

private:
    UiRect* contentRect() const;
    float viewportHeight() const;  // canvas units
    float pixelsPerUnit() const;
    float offset_ = 0;
    float contentHeight_ = 0;
    int rows_ = 0;
};

}  // namespace eng
