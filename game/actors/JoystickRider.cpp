/*
 * Turns a joystick drag into movement and clips of the character. setUp() records the rest place,
 * dragTo() stores the drag measured from it, and moveHorseWithRotation() applies whatever drag was
 * stored last. Flags in StaticVariables hold back the movement or the clips.
 */
#include "game/actors/JoystickRider.h"

#include "engine/anim/Animation.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/actors/JoystickKnob.h"
#include "game/actors/SmoothFollowOld.h"
#include "game/state/StaticVariables.h"

namespace game {

void JoystickRider::setUp() {
    Pivot = engine().findWithTag("Pivot");
    // The rest place is wherever the knob is now, so this must run before the knob is first moved.
    const eng::Vec2 rest = JoystickKnob::position(object(), engine().input());
    joystickOrigionalpos = {rest.x, rest.y, 0};
}

eng::Animation* JoystickRider::characterAnimation() const {
    eng::SceneObject* o = player;
    return o ? o->get<eng::Animation>() : nullptr;
}

void JoystickRider::align() {
    eng::SceneObject* rider = player;
    eng::SceneObject* camera = MainCamera;
    if (!rider || !camera) return;
    rider->transform().setLocalEulerAngles({0, camera->transform().localEulerAngles().y, 0});
    // The rider has just taken the camera's yaw, so the camera keeps its heading here and loses
    // only pitch and roll.
    camera->transform().setLocalEulerAngles({0, rider->transform().localEulerAngles().y, 0});
    if (auto* orbit = camera->get<SmoothFollowOld>()) orbit->angle_offsetX = 0;
}

eng::Vec2 JoystickRider::dragTo(const eng::Vec2& pointer) {
    const eng::Input& in = engine().input();
    const eng::Vec2 rest = restPosition();
    const eng::Vec2 knob = JoystickKnob::clampedAround(rest, pointer, maxJoyDelta);
    // The axes are swapped: a knob 0.03 right and 0.04 up of rest gives (-0.04, 0, 0.03) and a
    // length of 0.05. The z part is what turns the character.
    joyDelta = {-(knob.y - rest.y), 0, knob.x - rest.x};
    distanceSpeed = glm::length(knob - rest);
    // Where the knob stood before this move decides the direction.
    isMovingBackWard = JoystickKnob::position(object(), in).y < kBackwardBelow;
    // The knob itself has not moved yet; that is left to the caller.
    return knob;
}

void JoystickRider::moveHorseWithRotation() {
    if (StaticVariables::isStandAnimRunning) return;
    eng::SceneObject* rider = player;
    if (!rider) return;
    eng::Transform& t = rider->transform();
    // A sideways drag of 0.03 at speed 2 turns 0.6 degrees per frame, whatever the frame time.
    t.rotate(t.up() * (joyDelta.z * speed * kTurnPerDrag), eng::Space::Self);
    const float dt = engine().time().frameDuration();
    if (isMovingBackWard) {
        eng::logDebug("backward");
        t.translate({0, 0, -kBackwardSpeed * dt}, eng::Space::Self);
    } else {
        // The length of the drag plays no direct part here: playerSpeed 0.5 at speed 2 gives 1
        // unit per second.
        t.translate({0, 0, playerSpeed * speed * dt}, eng::Space::Self);
    }
    StaticVariables::isHorseMoving = true;
}

void JoystickRider::runIdleAnim() {
    if (StaticVariables::isHorseAnimatingJumporRearUp) return;
    // A turn without a matching clip plays nothing, yet the index still moves on.
    if (eng::Animation* anim = characterAnimation(); anim && animIndex < static_cast<int>(AnimationClipsIdle.size()))
        anim->play(AnimationClipsIdle[static_cast<size_t>(animIndex)]);
    // The turn goes 3, 4, 5, 1, 2, 3, ... and never comes back to 0.
    animIndex = animIndex + 1 > 5 ? 1 : animIndex + 1;
}

void JoystickRider::runWalkAnim(int k) {
    if (StaticVariables::isHorseAnimatingJumporRearUp) return;
    eng::logDebug("forward");
    eng::Animation* anim = characterAnimation();
    if (anim && k >= 0 && k < static_cast<int>(AnimationClipsWalk.size()))
        anim->play(AnimationClipsWalk[static_cast<size_t>(k)]);
}

}  // namespace game
