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

namespace {
eng::Animation* animationOf(eng::SceneObject* o) { return o ? o->get<eng::Animation>() : nullptr; }
}  // namespace

void PlayerJoyStick::onFirstFrame() {
    Pivot = engine().findWithTag("Pivot");
    const eng::Vec2 rest = JoystickKnob::position(object(), engine().input());
    joystickOrigionalpos = {rest.x, rest.y, 0};
    AnimationClipsIdle.assign(6, "idle 1");
    AnimationClipsWalk.assign(3, "walk");
}

void PlayerJoyStick::onFrame() {
    const eng::Input& in = engine().input();
    player = character_.find(engine());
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
    if (isJoyStickTouched && !isonetimeonly && !StaticVariables::NoSideRotate) {
        isonetimeonly = true;
        eng::logDebug("aaaaaaaaaaa");
        align();
    }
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
        if (eng::Animation* anim = animationOf(player)) anim->play("walk");
        moveHorseWithRotation();
    }
}

void PlayerJoyStick::align() {
    eng::SceneObject* rider = player;
    eng::SceneObject* camera = MainCamera;
    if (!rider || !camera) return;
    rider->transform().setLocalEulerAngles({0, camera->transform().localEulerAngles().y, 0});
    camera->transform().setLocalEulerAngles({0, rider->transform().localEulerAngles().y, 0});
    if (auto* orbit = camera->get<SmoothFollowOld>()) orbit->angle_offsetX = 0;
}

eng::Vec3 PlayerJoyStick::moveJoyStick() {
    const eng::Input& in = engine().input();
    const std::vector<eng::Touch>& touches = in.touches();
    const eng::Vec2 rest = restPosition();
    eng::Vec2 pointer = JoystickKnob::position(object(), in);
    if (touchToWatch >= 0 && touchToWatch < static_cast<int>(touches.size()))
        pointer = JoystickKnob::normalised(touches[static_cast<size_t>(touchToWatch)].position, in);
    const eng::Vec2 knob = JoystickKnob::clampedAround(rest, pointer, maxJoyDelta);
    joyDelta = {-(knob.y - rest.y), 0, knob.x - rest.x};
    distanceSpeed = glm::length(knob - rest);
    isMovingBackWard = JoystickKnob::position(object(), in).y < kBackwardBelow;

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

void PlayerJoyStick::moveHorseWithRotation() {
    if (StaticVariables::isStandAnimRunning) return;
    eng::SceneObject* rider = player;
    if (!rider) return;
    eng::Transform& t = rider->transform();
    t.rotate(t.up() * (joyDelta.z * speed * kTurnPerDrag), eng::Space::Self);
    const float dt = engine().time().frameDuration();
    if (isMovingBackWard) {
        eng::logDebug("backward");
        t.translate({0, 0, -kBackwardSpeed * dt}, eng::Space::Self);
    } else {
        t.translate({0, 0, playerSpeed * speed * dt}, eng::Space::Self);
    }
    StaticVariables::isHorseMoving = true;
}

void PlayerJoyStick::runIdleAnim() {
    if (StaticVariables::isHorseAnimatingJumporRearUp) return;
    if (eng::Animation* anim = animationOf(player); anim && animIndex < static_cast<int>(AnimationClipsIdle.size()))
        anim->play(AnimationClipsIdle[static_cast<size_t>(animIndex)]);
    // The turn goes 3, 4, 5, 1, 2, 3, ... and never comes back to 0.
    animIndex = animIndex + 1 > 5 ? 1 : animIndex + 1;
}

void PlayerJoyStick::runWalkAnim(int k) {
    if (StaticVariables::isHorseAnimatingJumporRearUp) return;
    eng::logDebug("forward");
    eng::Animation* anim = animationOf(player);
    if (anim && k >= 0 && k < static_cast<int>(AnimationClipsWalk.size()))
        anim->play(AnimationClipsWalk[static_cast<size_t>(k)]);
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
