/*
 * Turns a text widget into one draw command, multiplying its colour by the tint and fade passed
 * in, and adds nothing when the text is empty or fully transparent.
 */
#include "engine/ui/Text.h"

#include "engine/ui/UiDrawList.h"

namespace eng {

void Text::paint(const UiPaint& p) const {
    if (text.empty() || fontSize <= 0 || p.fontScale <= 0) return;
    UiDrawCommand c;
    c.kind = UiDrawCommand::Kind::Text;
    c.rect = p.rect;
    c.colour = Colour(colour.r * p.tint.r, colour.g * p.tint.g, colour.b * p.tint.b, colour.a * p.tint.a * p.alpha);
    if (c.colour.a <= 0) return;
    c.text = text;
    c.fontSize = fontSize * p.fontScale;
    c.align = alignment;
    c.wrap = wrap;
    c.font = font;
    c.objectId = p.objectId;
    p.list->add(std::move(c));
}

}  // namespace eng
