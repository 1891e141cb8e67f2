#pragma once
// A text widget: a line or paragraph laid out in the object's rectangle.

#include <memory>
#include <string>

#include "engine/core/WidgetHooks.h"
#include "engine/ui/TextAlign.h"
#include "engine/ui/Widget.h"

namespace eng {

class Font;

class Text : public Widget, public TextSource {
public:
    std::string text;  // shown as written; "\n" breaks a line
    float fontSize = 14;  // canvas units (pixels at the reference resolution), > 0
    TextAlign alignment = TextAlign::UpperLeft;
    bool wrap = true;  // break lines at the rectangle's width
    std::shared_ptr<Font> font;  // null: the default font

    std::string shownText() const override { return text; }
    // Handler: shows another text (a button can bind it with a designer-set text).
    void setText(const std::string& t) { text = t; }
    void paint(const UiPaint& paint) const override;
};

}  // namespace eng
