/*
 * Converts between screen pixels, normalised screen coordinates and the knob's layout position. A
 * rider reads the knob with position(), limits a drag with clampedAround() and puts the knob there
 * with moveTo(). No state is kept here; the knob's own rectangle holds its place.
 */
#include "game/actors/JoystickKnob.h"

#include "engine/core/Input.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"

namespace game {

eng::Vec2 JoystickKnob::normalised(const eng::Vec2& pixels, const eng::Input& in) {
    // A screen size of zero counts as 1, which keeps the division defined.
    const float w = static_cast<float>(in.screenWidth() > 0 ? in.screenWidth() : 1);
    const float h = static_cast<float>(in.screenHeight() > 0 ? in.screenHeight() : 1);
    return {pixels.x / w, pixels.y / h};
}

eng::Vec2 JoystickKnob::position(const eng::SceneObject& knob, const eng::Input& in) {
    const auto* rect = knob.get<eng::UiRect>();
    if (!rect) return {0, 0};
    return normalised(rect->screenRect().centre(), in);
}

void JoystickKnob::moveTo(eng::SceneObject& knob, const eng::Vec2& target, const eng::Input& in) {
    auto* rect = knob.get<eng::UiRect>();
    eng::UiPlacement placed;
    if (!rect || !eng::UiRect::placementOf(knob, in.screenWidth(), in.screenHeight(), placed)) return;
    const eng::Vec2 at = rect->screenRect().centre();
    const eng::Vec2 want{target.x * static_cast<float>(in.screenWidth()), target.y * static_cast<float>(in.screenHeight())};
    // Pixels per canvas unit of the layout position: the canvas's unit times the scales above the
    // knob (its own scale turns it about its pivot and does not move it).
    const eng::Vec3 own = knob.transform().localScale();
    // With a unit of 2, a scale of 3 and an own scale of 1.5, one layout unit covers 4 pixels, so
    // a 40 pixel move is a step of 10.
    eng::Vec2 perUnit = placed.unit * placed.scale;
    if (own.x != 0) perUnit.x /= own.x;
    if (own.y != 0) perUnit.y /= own.y;
    // A knob scaled to nothing cannot be placed by division, so it stays put.
    if (perUnit.x == 0 || perUnit.y == 0) return;
    const eng::Vec2 step = (want - at) / perUnit;
    if (step == eng::Vec2(0, 0)) return;
    rect->anchoredPosition += step;
}

bool JoystickKnob::hits(const eng::SceneObject& knob, const eng::Vec2& pixels) {
    const auto* image = knob.get<eng::UiImage>();
    return image && image->containsScreenPoint(pixels);
}

eng::Vec2 JoystickKnob::clampedAround(const eng::Vec2& rest, const eng::Vec2& pointer, float maxDelta) {
    // From rest (0.1, 0.1) to pointer (0.4, 0.5) the offset is 0.5 long; a maxDelta of 0.05
    // shortens it to (0.03, 0.04), giving (0.13, 0.14).
    const eng::Vec3 d = eng::clampMagnitude({pointer.x - rest.x, pointer.y - rest.y, 0}, maxDelta);
    return rest + eng::Vec2(d.x, d.y);
}

}  // namespace game
