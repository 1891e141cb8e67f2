#pragma once
// The points label of a caught fish: "+25" drawn over the catch in the GUI pass, opaque at first
// and fading out as its clock runs on. It stays where the fish was caught, not where the fish goes.
// Each fish carries one, disabled until the hook enables it.

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Maths.h"

namespace eng {
class Camera;
class GuiSkin;
}  // namespace eng

namespace game {

class Point : public eng::Behaviour {
public:
    // Registers the designer fields and handlers under the type's scene name.
    static void describe(eng::TypeBuilder<Point>& type);

    static constexpr float kClockRate = 10;     // label clock units per second
    static constexpr float kFadeStart = 50;     // clock value where the fade begins
    static constexpr float kFadeLength = 7;     // clock units from opaque to gone

    // ---- Designer fields ------------------------------------------------------------------
    float value = 0;                             // scene field "Point": points shown, made whole at set-up
    eng::Ref<eng::Camera> Cam;                  // camera that places the label on the screen
    std::shared_ptr<eng::GuiSkin> PointSkin;     // look of the label's text
    std::shared_ptr<eng::GuiSkin> PointSkinShadow;  // look of its shadow

    void onFirstFrame() override;
    void onGuiPass() override;

    // "+" and the points as a plain whole number: 25 gives "+25".
    static std::string labelText(float points);
    // Opacity for a clock value: 1 up to 50, falling to 0 at 57 (not clamped).
    static float alphaAt(float clock);

    float hitEffect() const { return GetHitEffect; }
    float labelTop() const { return targY; }
    const eng::Vec3& anchor() const { return PointPosition; }

private:
    float GetHitEffect = 0;
    float targY = 0;
    eng::Vec3 PointPosition{0, 0, 0};
    bool warnedNoCamera_ = false;
};

}  // namespace game
