#pragma once
// An axis-aligned rectangle in screen pixels. Which corner is the origin depends on the user: the
// immediate-mode GUI pass and the draw list measure from the top left, y down; widget layout and
// input measure from the bottom left, y up. Every function taking one says which it expects.

#include "engine/core/Maths.h"
#include "engine/core/Registry.h"

namespace eng {

struct ScreenRect {
    float x = 0;       // left edge, pixels
    float y = 0;       // top edge (top-left origin) or bottom edge (bottom-left origin), pixels
    float width = 0;   // pixels, >= 0 for a proper rectangle
    float height = 0;  // pixels, >= 0 for a proper rectangle

    constexpr ScreenRect() = default;
    constexpr ScreenRect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}

    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 size() const { return {width, height}; }
    Vec2 centre() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges included at the minimum, excluded at the maximum, as a pixel grid expects.
    bool contains(const Vec2& p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    // The same rectangle measured from the other vertical edge of a screen this many pixels high.
    ScreenRect flipped(float screenHeight) const { return {x, screenHeight - y - height, width, height}; }
    bool operator==(const ScreenRect&) const = default;
};

// Designers write a rectangle as [x, y, width, height].
template <>
struct FieldCodec<ScreenRect> {
    static constexpr const char* kind = "rect";
    static bool decode(const FieldValue& v, ScreenRect& out, FieldContext& ctx) {
        return detail::numbersFrom(v, &out.x, 4, ctx, "[x, y, width, height]");
    }
    static FieldValue encode(const ScreenRect& r) { return FieldList{r.x, r.y, r.width, r.height}; }
};

}  // namespace eng
