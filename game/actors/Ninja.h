#pragma once
// The runner of the shore legs: four on-screen hold buttons drive it. Forward builds its speed up
// by a fixed step per frame to a top speed, backward brakes and then reverses, and with no button
// the speed drifts back towards zero; every change of speed carries the runner along its own
// forward axis. Left and right slide it sideways and turn it a little.
//
// The speed is shared with the pedal (touchrace) through the stored key "speed", so that it also
// outlives the scene. The runner works the frame's steps out on its own copy and writes the store
// once at the end of the frame, only when the value changed; the store's per-frame commit takes
// it to the disk.
//
// With an animation set, the runner plays its "run" clip while it goes faster than a walk either
// way and "idle1" below that.

#include <vector>

#include "engine/core/Behaviour.h"

namespace eng {
class Animation;
class SceneObject;
class Text;
class UiImage;
}  // namespace eng

namespace game {

class Ninja : public eng::Behaviour {
public:
    // Registers the designer fields and handlers under the type's scene name.
    static void describe(eng::TypeBuilder<Ninja>& type);

    // Speed rules, per frame (they do not scale with the frame time; the distances moved do).
    static constexpr float kForwardStep = 0.1f;   // units per second gained per frame forward is held
    static constexpr float kForwardTop = 20;      // at this the speed jumps to kForwardBurst
    static constexpr float kForwardBurst = 25;    // top forward speed, units per second
    static constexpr float kBrakeStep = 0.2f;     // lost per frame while braking from forward
    static constexpr float kReverseStep = 0.1f;   // lost per frame while reversing
    static constexpr float kReverseTop = -20;     // at this the speed jumps to kReverseBurst
    static constexpr float kReverseBurst = -25;   // top reverse speed
    static constexpr float kDriftStep = 0.1f;     // drift towards zero per frame with no button
    static constexpr float kLeftTurn = -0.5f;     // degrees of heading per frame left is held
    static constexpr float kRightTurn = 0.4f;     // degrees of heading per frame right is held
    static constexpr float kRunAbove = 1;         // units per second, either way, that show the run clip

    // ---- Designer fields ------------------------------------------------------------------
    float speed = 0;                    // units per second along its forward axis; the shared speed
    eng::Ref<eng::Animation> anim;      // the runner's animation with "run" and "idle1"; optional
    eng::Ref<eng::SceneObject> handsword;  // props of the runner's model; not moved by the runner
    eng::Ref<eng::SceneObject> backsword;
    eng::Ref<eng::SceneObject> objective;  // the objective panel, hidden by ok
    std::vector<eng::Ref<eng::SceneObject>> buttons;  // the four hold buttons, for the scene
    eng::Ref<eng::UiImage> healthbaar;  // kept for the scene; the runner has no health
    eng::Ref<eng::Text> Kills;          // kept for the scene; the runner scores nothing

    // ---- Moments --------------------------------------------------------------------------
    void onFirstFrame() override;
    void onFrame() override;

    // ---- Hold-button handlers -------------------------------------------------------------
    void ForwardDown() { forward = true; }
    void ForwardUp() { forward = false; }
    void BackwardDown() { backward = true; }
    void BackwardUp() { backward = false; }
    void LeftDown() { left = true; }
    void LeftUp() { left = false; }
    void RightDown() { right = true; }
    void RightUp() { right = false; }
    void ok();

    bool forwardHeld() const { return forward; }
    bool backwardHeld() const { return backward; }

private:
    // Takes s as the new speed and carries the runner by it for this frame.
    void move(float s, float dt);
    void animate();

    bool forward = false;
    bool backward = false;
    bool right = false;
    bool left = false;
};

}  // namespace game
