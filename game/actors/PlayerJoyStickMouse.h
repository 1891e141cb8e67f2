#pragma once
// The on-screen joystick of the rider scenes, for touches on phones and the mouse on desktops. It
// sits on the knob: a small image the player drags within maxJoyDelta of its rest place. Dragging
// sideways turns the character (the object tagged "Player"), dragging up walks or runs it forward
// at one of three speeds by the drag's length, and holding the knob low (below kBackwardBelow)
// steps it backwards at kBackwardSpeed. Knob places are normalised screen coordinates.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Maths.h"
#include "game/actors/TaggedObject.h"

namespace eng {
class SceneObject;
}

namespace game {

class PlayerJoyStickMouse : public eng::Behaviour {
public:
    // Registers the designer fields and handlers under the type's scene name.
    static void describe(eng::TypeBuilder<PlayerJoyStickMouse>& type);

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
    std::string Anims, Anim2;               // kept for the scene
    float playerSpeed = 0.5f;               // units per second forward per speed tier
    float maxJoyDelta = 0.05f;              // largest knob displacement from rest, normalised

    // ---- Moments --------------------------------------------------------------------------
    void onFirstFrame() override;
    void onFrame() override;

    // ---- Operations -----------------------------------------------------------------------
    void runIdleAnim();
    void runWalkAnim(int k);
    void runWalkAnimBack(int k);
    void moveHorseWithRotation();

    bool held() const { return isJoyStickTouched; }
    float speedTier() const { return speed; }
    int nextIdleClip() const { return animIndex; }
    const eng::Vec3& steering() const { return joyDelta; }
    eng::Vec2 restPosition() const { return {joystickOrigionalpos.x, joystickOrigionalpos.y}; }

private:
    eng::Vec3 moveJoyStick();
    void align();
    void release();

    float speed = 1;
    eng::Vec3 joystickOrigionalpos{0};
    eng::Vec3 joyDelta{0};
    bool isJoyStickTouched = false;
    bool isonetimeonly = false;
    float distanceSpeed = 0;
    std::vector<std::string> AnimationClipsIdle;
    std::vector<std::string> AnimationClipsWalk;
    std::vector<std::string> AnimationClipsWalk2;
    int animIndex = 3;
    eng::Vec3 TouchPosition{0};
    int fingerId = 0;
    TaggedObject character_{"Player"};
};

}  // namespace game
