/*
 * Steers a rider with an on-screen knob, by touch on a phone and by mouse elsewhere. onFrame first
 * settles whether the knob is held, then, if it is and time is running, lets moveJoyStick choose
 * the speed and knob place, moves the knob and calls moveHorseWithRotation. The mouse grab lasts
 * from press to release, while the phone grab is worked out afresh each frame. Both read the
 * pointer through JoystickKnob::normalised before dragTo gets it.
 */
#include "game/actors/PlayerJoyStickMouse.h"

#include "engine/anim/Animation.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "game/actors/JoystickKnob.h"
#include "game/actors/SmoothFollowOld.h"
#include "game/state/StaticVariables.h"

namespace game {

void PlayerJoyStickMouse::onFirstFrame() {
    setUp();
    AnimationClipsIdle.assign(6, "idle1");
    AnimationClipsWalk.assign(3, "runF");
    AnimationClipsWalk2.assign(3, "run");
}

void PlayerJoyStickMouse::onFrame() {
    const eng::Input& in = engine().input();
    player = character_.find(engine());
    // The "runF" entries from onFirstFrame are replaced here before any step can use them.
    AnimationClipsWalk.assign(3, StaticVariables::isSwim ? "run" : "idle1");

    if (in.platform() == eng::Platform::Phone) {
        // The flag starts each phone frame lowered, so the rider moves only in frames where some
        // touch hits the knob. The first hit in the list wins, and later ones leave TouchPosition
        // and fingerId alone.
        isJoyStickTouched = false;
        for (const eng::Touch& t : in.touches()) {
            if (!isJoyStickTouched && JoystickKnob::hits(object(), t.position)) {
                TouchPosition = {t.position.x, t.position.y, 0};
                isJoyStickTouched = true;
                fingerId = t.fingerId;
            }
            const bool ended = t.phase == eng::TouchPhase::Ended || t.phase == eng::TouchPhase::Canceled;
            // fingerId outlives the frame that set it, so a finger that slid off the knob is still
            // recognised when it lifts. One lifted on the knob raises the flag above and lowers it
            // here, so no step follows.
            if (ended && t.fingerId == fingerId) {
                isJoyStickTouched = false;
                JoystickKnob::moveTo(object(), restPosition(), in);
                fingerId = -1;
                runIdleAnim();
            }
        }
    } else if (in.mousePressed(0)) {
        if (JoystickKnob::hits(object(), in.mousePosition())) {
            isJoyStickTouched = true;
            if (!isonetimeonly && !StaticVariables::NoSideRotate) {
                isonetimeonly = true;
                align();
            }
        }
    } else if (in.mouseReleased(0)) {
        // Any release of button 0 resets the knob and goes idle, even if the press missed the
        // knob.
        isJoyStickTouched = false;
        isonetimeonly = false;
        JoystickKnob::moveTo(object(), restPosition(), in);
        StaticVariables::isHorseMoving = false;
        runIdleAnim();
    }

    // Its turn is a step per frame: while play is frozen (a panel up) the rider stands.
    if (isJoyStickTouched && engine().time().timeScale() > 0) {
        const eng::Vec3 knob = moveJoyStick();
        JoystickKnob::moveTo(object(), {knob.x, knob.y}, in);
        moveHorseWithRotation();
    }
}

eng::Vec3 PlayerJoyStickMouse::moveJoyStick() {
    const eng::Input& in = engine().input();
    const eng::Vec2 pointer = in.platform() == eng::Platform::Phone
                                  ? JoystickKnob::normalised({TouchPosition.x, TouchPosition.y}, in)
                                  : JoystickKnob::normalised(in.mousePosition(), in);
    const eng::Vec2 knob = dragTo(pointer);

    // Backward motion takes the slowest tier whatever the drag's length. Otherwise a drag below
    // kSlowBelow gives 0.5, one up to and including kFastAbove gives 1.5, and a longer one gives
    // 3.
    const double d = distanceSpeed;
    if (d < kSlowBelow || isMovingBackWard) {
        speed = 0.5f;
        runWalkAnimBack(0);
        eng::logDebug("0.5");
    } else if (d <= kFastAbove) {
        speed = 1.5f;
        runWalkAnimBack(1);
        eng::logDebug("1.5");
    } else {
        speed = 3;
        runWalkAnimBack(0);
    }
    return {knob.x, knob.y, 0};
}

// Stops entry k of one clip list and plays entry k of the other, so k must fit both: with three
// entries each, 0 to 2 pass and anything else is ignored. A jump or rear-up in progress is left to
// play.
void PlayerJoyStickMouse::runWalkAnimBack(int k) {
    if (StaticVariables::isHorseAnimatingJumporRearUp) return;
    eng::logDebug("back");
    eng::Animation* anim = characterAnimation();
    if (!anim || k < 0 || k >= static_cast<int>(AnimationClipsWalk.size()) || k >= static_cast<int>(AnimationClipsWalk2.size()))
        return;
    anim->stop(AnimationClipsWalk[static_cast<size_t>(k)]);
    anim->play(AnimationClipsWalk2[static_cast<size_t>(k)]);
}

void PlayerJoyStickMouse::describe(eng::TypeBuilder<PlayerJoyStickMouse>& type) {
    type.field("player", &PlayerJoyStickMouse::player)
        .field("MainCamera", &PlayerJoyStickMouse::MainCamera)
        .field("Pivot", &PlayerJoyStickMouse::Pivot)
        .field("isMovingBackWard", &PlayerJoyStickMouse::isMovingBackWard)
        .field("Anims", &PlayerJoyStickMouse::Anims)
        .field("Anim2", &PlayerJoyStickMouse::Anim2)
        .field("playerSpeed", &PlayerJoyStickMouse::playerSpeed)
        .field("maxJoyDelta", &PlayerJoyStickMouse::maxJoyDelta)
        .handler("runIdleAnim", &PlayerJoyStickMouse::runIdleAnim)
        .handler("runWalkAnim", &PlayerJoyStickMouse::runWalkAnim)
        .handler("runWalkAnimBack", &PlayerJoyStickMouse::runWalkAnimBack)
        .handler("moveHorseWithRotation", &PlayerJoyStickMouse::moveHorseWithRotation);
}

}  // namespace game
