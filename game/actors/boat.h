#pragma once
// The drive of the player's boat: four hold buttons (and the arrow keys on a desktop) push the
// boat's rigid body forward or astern and turn it. A throttle builds up while forward is held and
// bleeds back to a cruising floor after release; mass, drag and the sea do the rest.

#include "engine/core/Behaviour.h"

namespace eng {
class AudioSource;
class RigidBody;
class SceneObject;
class Text;
}  // namespace eng

namespace game {

class boat : public eng::Behaviour {
public:
    // Registers the designer fields and handlers under the type's scene name.
    static void describe(eng::TypeBuilder<boat>& type);

    // Throttle rules: it grows while forward is held until it has passed the top, and after
    // release it falls back to the cruising floor, never below it.
    static constexpr float kThrottleTop = 5000;      // newtons; the rise stops once this is passed
    static constexpr float kThrottleRise = 2000;     // newtons per second while forward is held
    static constexpr float kThrottleFloor = 2500;    // newtons; the decay stops below this
    static constexpr float kThrottleDecay = 500;     // newtons per second after release
    static constexpr float kReverseShare = 0.5f;     // astern pushes with this share of the throttle

    // ---- Designer fields ------------------------------------------------------------------
    eng::Ref<eng::SceneObject> up;     // the four direction buttons; kept for the scene, not used
    eng::Ref<eng::SceneObject> down;
    eng::Ref<eng::SceneObject> l;
    eng::Ref<eng::SceneObject> r;
    eng::Ref<eng::Text> speed;         // a speed label; left as the scene made it
    float turnSpeed = 1000;             // newton metres of turning torque per second a turn is held
    float accellerateSpeed = 1000;      // the throttle: newtons of push per second forward is held
    bool forward = false;               // held state of the four buttons, written by the handlers
    bool backward = false;
    bool right = false;
    bool left = false;
    bool canControl = false;            // input gate, opened before the first frame; false freezes the controls
    eng::Ref<eng::SceneObject> engineObject;  // scene field "engine": the engine prop; not used

    // ---- Moments --------------------------------------------------------------------------
    void onFirstFrame() override;
    void onFrame() override;

    // ---- Hold-button handlers -------------------------------------------------------------
    void ForwardDown() { forward = true; }
    void ForwardUp() { forward = false; }
    void BackwardDown() { backward = true; }
    void BackwardUp() { backward = false; }
    void RightDown() { right = true; }
    void RightUp() { right = false; }
    void LeftDown() { left = true; }
    void LeftUp() { left = false; }

    // Speed readout of the last frame: |(velocity z + velocity x) × 0.87|, whole, halves to even.
    float speedReadout() const { return tempspeed; }
    // |(vz + vx) × 0.87| rounded to a whole number, halves to even.
    static float readoutOf(float velocityX, float velocityZ);

private:
    eng::Ref<eng::RigidBody> rbody;
    float tempspeed = 0;
    eng::Ref<eng::AudioSource> boatSound;
    bool warnedNoBody_ = false;
};

}  // namespace game
