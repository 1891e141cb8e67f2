#include "game/actors/Point.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Gui.h"
#include "engine/ui/GuiSkin.h"

namespace game {

void Point::onFirstFrame() {
    value = eng::roundHalfEven(value);
    // A little scatter so that labels of fish caught at one spot do not sit on top of each other:
    // whole metres -1 or 0 on x and z.
    eng::Random& random = engine().random();
    const int a = random.range(-1, 1);
    const int b = random.range(-1, 1);
    PointPosition = transform().position() + eng::Vec3(static_cast<float>(a), 0, static_cast<float>(b));
    targY = static_cast<float>(engine().input().screenHeight() / 2);
}

std::string Point::labelText(float points) {
    char buf[48];
    if (std::isfinite(points) && std::fabs(points) < 1e15f)
        std::snprintf(buf, sizeof buf, "+%lld", static_cast<long long>(points));
    else
        std::snprintf(buf, sizeof buf, "+%g", static_cast<double>(points));
    return buf;
}

float Point::alphaAt(float clock) { return (clock - kFadeStart) / -kFadeLength + 1; }

void Point::onGuiPass() {
    // The clock runs at every call of the pass, which may come more than once a frame.
    GetHitEffect += kClockRate * engine().time().frameDuration();
    eng::Camera* cam = Cam ? Cam.get() : eng::Camera::main(engine());
    if (!cam) {
        if (!warnedNoCamera_) eng::logWarning("Point on '" + object().path() + "': no camera; the label is not drawn");
        warnedNoCamera_ = true;
        return;
    }
    const float sx = cam->worldToScreenPoint(PointPosition).x;
    // Red, green and blue above full on purpose: the skins' colours come out brighter.
    eng::Gui::setColour({177, 255, 255, alphaAt(GetHitEffect)});
    const std::string text = labelText(value);
    eng::Gui::label({sx + 8, targY - 2, 80, 70}, text, PointSkinShadow.get());
    eng::Gui::label({sx + 10, targY, 120, 120}, text, PointSkin.get());
}

void Point::describe(eng::TypeBuilder<Point>& type) {
    type.field("Point", &Point::value)
        .field("Cam", &Point::Cam)
        .field("PointSkin", &Point::PointSkin)
        .field("PointSkinShadow", &Point::PointSkinShadow);
}

}  // namespace game
