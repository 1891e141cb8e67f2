#pragma once
// The speed pedal of the shore legs: while it is held the shared speed (stored key "speed", the
// runner's) grows by 1 every frame. Each press also schedules one step 0.1 s later (+1, or back to
// 15 when above it) and each release one step 1 s later (−0.5 unless reversing) that ends the hold,
// so quick taps queue several delayed steps.

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Input.h"
#include "engine/core/Maths.h"

namespace eng {
class AudioClip;
class Camera;
class Slider;
}  // namespace eng

namespace game {

class touchrace : public eng::Behaviour {
public:
    // Registers the designer fields and handlers under the type's scene name.
    static void describe(eng::TypeBuilder<touchrace>& type);

    static constexpr float kHeldStep = 1;         // speed gained per frame while held
    static constexpr float kPressDelay = 0.1f;    // seconds of play from a press to its step
    static constexpr float kPressStep = 1;        // the press's step, up to kPressCeiling
    static constexpr float kPressCeiling = 15;    // a faster speed is put back to this by a press
    static constexpr float kReleaseDelay = 1;     // seconds of play from a release to its step
    static constexpr float kReleaseStep = 0.5f;   // the release's step down, when not reversing

    // ---- Designer fields ------------------------------------------------------------------
    eng::Ref<eng::Camera> Camra;          // the scene's camera; the pedal is a widget and needs none
    eng::Touch touch;                     // last touch record; kept for the scene
    eng::Ref<eng::Slider> slide;          // a throttle slider; its changes do nothing
    std::shared_ptr<eng::AudioClip> adio;  // the pedal's sound; kept for the scene

    // ---- Moments --------------------------------------------------------------------------
    void onFrame() override;

    // ---- Handlers -------------------------------------------------------------------------
    void racedown();
    void raceUp();
    void ChangeSlidervalue() {}

    bool held() const { return down; }

private:
    eng::Routine graduallyIncrease();
    eng::Routine graduallyDecrease();

    bool down = false;                 // the pedal is held
};

}  // namespace game
