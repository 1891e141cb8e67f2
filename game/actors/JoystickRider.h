#pragma once
// What the two on-screen joysticks of the rider scenes share: the character they steer, the
// camera that looks over its shoulder, the knob's rest place and its last drag, the three speed
// tiers, and the turn-and-step that moves the character each frame. PlayerJoyStickMouse (mouse on
// desktops, touches on phones) and PlayerJoyStick (touch only) differ in how they read the pointer,
// in their clip names and in their speed tiers.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Maths.h"
#include "game/actors/TaggedObject.h"

namespace eng {
class SceneObject;
class Animation;
}  // namespace eng

namespace game {

class JoystickRider : public eng::Behaviour {
public:
    static constexpr float kBackwardBelow = 0.11f;  // knob height (normalised) that steps backwards
    static constexpr float kBackwardSpeed = 10;     // units per second backwards
    static constexpr double kSlowBelow = 0.04;      // drag lengths of the three speed tiers
    static constexpr double kFastAbove = 0.07;
    static constexpr float kTurnPerDrag = 10;       // degrees per frame per unit of drag and speed

    // ---- Designer fields ------------------------------------------------------------------
    eng::Ref<eng::SceneObject> player;      // the character: the object tagged "Player", every frame
    eng::Ref<eng::SceneObject> MainCamera;  // the camera with the orbit camera behind the character
    eng::Ref<eng::SceneObject> Pivot;       // the object tagged "Pivot", found at set-up
    bool isMovingBackWard = false;          // the knob sits below kBackwardBelow
    float playerSpeed = 0.5f;               // units per second forward per speed tier
    float maxJoyDelta = 0.05f;              // largest knob displacement from rest, normalised

    // ---- Operations -----------------------------------------------------------------------
    void runIdleAnim();
    void runWalkAnim(int k);
    void moveHorseWithRotation();

    bool held() const { return isJoyStickTouched; }
    float speedTier() const { return speed; }
    int nextIdleClip() const { return animIndex; }
    const eng::Vec3& steering() const { return joyDelta; }
    eng::Vec2 restPosition() const { return {joystickOrigionalpos.x, joystickOrigionalpos.y}; }

protected:
    // The knob's rest place and the tag look-up, at the first frame.
    void setUp();
    // The character turns to where the camera looks and the camera lines up behind it, so that
    // the first drag steers from the view the player has.
    void align();
    // Clamps the pointer around the rest place and keeps the drag, its length and the direction;
    // returns the knob's new place.
    eng::Vec2 dragTo(const eng::Vec2& pointer);
    eng::Animation* characterAnimation() const;

    float speed = 1;
    eng::Vec3 joystickOrigionalpos{0};
    eng::Vec3 joyDelta{0};
    bool isJoyStickTouched = false;
    bool isonetimeonly = false;
    float distanceSpeed = 0;
    std::vector<std::string> AnimationClipsIdle;
    std::vector<std::string> AnimationClipsWalk;
    int animIndex = 3;
    TaggedObject character_{"Player"};
};

}  // namespace game
