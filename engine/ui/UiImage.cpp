#include "engine/ui/UiImage.h"

#include "engine/ui/Picture.h"
#include "engine/ui/UiDrawList.h"

namespace eng {

void UiImage::paint(const UiPaint& p) const {
    if (p.rect.width <= 0 || p.rect.height <= 0) return;
    std::vector<Vec2> fan = fillFan(fillMethod, fillOrigin, fillAmount_, fillClockwise);
    if (fan.size() < 3) return;
    UiDrawCommand c;
    c.kind = UiDrawCommand::Kind::Shape;
    c.rect = p.rect;
    c.colour = Colour(colour.r * p.tint.r, colour.g * p.tint.g, colour.b * p.tint.b, colour.a * p.tint.a * p.alpha);
    if (c.colour.a <= 0) return;
    c.picture = p.pictureOverride && *p.pictureOverride ? *p.pictureOverride : picture;
    c.objectId = p.objectId;
    c.points.reserve(fan.size());
    c.uvs.reserve(fan.size());
    // The fan is in the unit square with y up; the draw list runs y down from the top left.
    for (const Vec2& f : fan) {
        c.points.emplace_back(p.rect.x + f.x * p.rect.width, p.rect.y + (1 - f.y) * p.rect.height);
        c.uvs.emplace_back(f.x, 1 - f.y);
    }
    p.list->add(std::move(c));
}

}  // namespace eng
