#pragma once
// The touch-only twin of PlayerJoyStickMouse: the same knob, turning and forward and backward
// steps, with its own clip names and speed tiers (1, 2, 3). Only a single touch grabs the knob; the
// character moves while that touch stays on the left half of the screen, and the knob lets go when
// no finger is left. Nothing happens while the game is paused.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Maths.h"
#include "game/actors/TaggedObject.h"

namespace eng {
class SceneObject;
}

namespace game {

class PlayerJoyStick : public eng::Behaviour {
public:
    // Registers the designer fields and handlers under the type's scene name.
    static void describe(eng::TypeBuilder<PlayerJoyStick>& type);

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
    int touchToWatch = -1;                  // index of the touch holding the knob; −1 when free

    // ---- Moments --------------------------------------------------------------------------
    void onFirstFrame() override;
    void onFrame() override;

    // ---- Operations -----------------------------------------------------------------------
    void runIdleAnim();
    void runWalkAnim(int k);
    void moveHorseWithRotation();
    eng::Vec3 moveJoyStick();

    bool held() const { return isJoyStickTouched; }
    float speedTier() const { return speed; }
    int nextIdleClip() const { return animIndex; }
    eng::Vec2 restPosition() const { return {joystickOrigionalpos.x, joystickOrigionalpos.y}; }

private:
    void align();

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
