/*
 * Steers a rider with an on-screen knob, reading the touch list anew each frame. onFrame handles
 * grab, alignment, release and step in that order, and isJoyStickTouched carries the grab from one
 * frame to the next. moveJoyStick turns the held touch into a speed and a knob place, which
 * onFrame applies before it calls moveHorseWithRotation.
 */
#include "game/actors/PlayerJoyStick.h"

#include "engine/anim/Animation.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "game/actors/JoystickKnob.h"
#include "game/actors/SmoothFollowOld.h"
#include "game/state/StaticVariables.h"

namespace game {

void PlayerJoyStick::onFirstFrame() {
    setUp();
    AnimationClipsIdle.assign(6, "idle 1");
    AnimationClipsWalk.assign(3, "walk");
}

void PlayerJoyStick::onFrame() {
    const eng::Input& in = engine().input();
    player = character_.find(engine());
    // This replaces the list from onFirstFrame on every frame, ahead of the pause check, so it
    // follows isSwim even while play is frozen.
    if (StaticVariables::isSwim) AnimationClipsWalk = {"walk", "walk", "run"};
    else AnimationClipsWalk.assign(3, "idle 1");
    // Its turn is a step per frame: while play is frozen (a panel up) the rider stands as well.
    if (StaticVariables::game_Pause || engine().time().timeScale() <= 0) return;

    const std::vector<eng::Touch>& touches = in.touches();
    if (touches.size() < 2 && !isJoyStickTouched) {
        for (size_t k = 0; k < touches.size(); ++k) {
            if (JoystickKnob::hits(object(), touches[k].position)) {
                touchToWatch = static_cast<int>(k);
                isJoyStickTouched = true;
                eng::logDebug("bbb");
                break;
            }
        }
    }
    // isonetimeonly limits align to one run per grab, and the release below clears it for the
    // next.
    if (isJoyStickTouched && !isonetimeonly && !StaticVariables::NoSideRotate) {
        isonetimeonly = true;
        eng::logDebug("aaaaaaaaaaa");
        align();
    }
    // Only an empty touch list ends the grab. A second finger merely suspends the step below,
    // which needs exactly one touch.
    if (isJoyStickTouched && touches.empty()) {
        eng::logDebug("bbbbbbbbb");
        isJoyStickTouched = false;
        JoystickKnob::moveTo(object(), restPosition(), in);
        isonetimeonly = false;
        touchToWatch = -1;
        StaticVariables::isHorseMoving = false;
        runIdleAnim();
        return;
    }
    // The right half of the screen belongs to the other controls: a touch there steers nothing.
    if (isJoyStickTouched && touches.size() == 1 && touches[0].position.x < static_cast<float>(in.screenWidth() / 2)) {
        const eng::Vec3 knob = moveJoyStick();
        JoystickKnob::moveTo(object(), {knob.x, knob.y}, in);
        if (eng::Animation* anim = characterAnimation()) anim->play("walk");
        moveHorseWithRotation();
    }
}

eng::Vec3 PlayerJoyStick::moveJoyStick() {
    const eng::Input& in = engine().input();
    const std::vector<eng::Touch>& touches = in.touches();
    // The knob's present place stands in when touchToWatch is -1 or past the end of the list,
    // which keeps the index in range.
    eng::Vec2 pointer = JoystickKnob::position(object(), in);
    if (touchToWatch >= 0 && touchToWatch < static_cast<int>(touches.size()))
        pointer = JoystickKnob::normalised(touches[static_cast<size_t>(touchToWatch)].position, in);
    const eng::Vec2 knob = dragTo(pointer);

    // Moving backward overrides the drag's length, so even a long backward drag gives speed 1. A
    // drag of exactly kFastAbove still gives 2.
    const double d = distanceSpeed;
    if (d < kSlowBelow || isMovingBackWard) {
        speed = 1;
        runWalkAnim(1);
    } else if (d <= kFastAbove) {
        speed = 2;
        runWalkAnim(0);
    } else {
        speed = 3;
        runWalkAnim(2);
    }
    return {knob.x, knob.y, 0};
}

void PlayerJoyStick::describe(eng::TypeBuilder<PlayerJoyStick>& type) {
    type.field("player", &PlayerJoyStick::player)
        .field("MainCamera", &PlayerJoyStick::MainCamera)
        .field("Pivot", &PlayerJoyStick::Pivot)
        .field("isMovingBackWard", &PlayerJoyStick::isMovingBackWard)
        .field("playerSpeed", &PlayerJoyStick::playerSpeed)
        .field("maxJoyDelta", &PlayerJoyStick::maxJoyDelta)
        .field("touchToWatch", &PlayerJoyStick::touchToWatch)
        .handler("runIdleAnim", &PlayerJoyStick::runIdleAnim)
        .handler("runWalkAnim", &PlayerJoyStick::runWalkAnim)
        .handler("moveHorseWithRotation", &PlayerJoyStick::moveHorseWithRotation);
}

}  // namespace game
