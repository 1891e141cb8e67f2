#pragma once
// The player's craft on a course: passing through the ring (a trigger tagged "ring") completes
// the course. From then on the follow camera takes its winning view, the gameplay buttons go and,
// 12 seconds of play after the ring, the win is recorded and the game-over screen follows. A hit
// on a solid object tagged "walls" freezes the craft where it is for the rest of the scene.

#include "engine/core/Behaviour.h"

namespace eng {
class Collider;
class SceneObject;
class Text;
struct Collision;
}  // namespace eng

namespace game {

class AudioScript;
class MainScript;
class RuntimeLevls;

class PlayerScript : public eng::Behaviour {
public:
    // Registers the designer fields and handlers under the type's scene name.
    static void describe(eng::TypeBuilder<PlayerScript>& type);

    // Seconds of play from the ring to the recorded win.
    static constexpr float kWinDelay = 12;

    // ---- Designer fields ------------------------------------------------------------------
    bool iscomplete = false;                    // cleared at start; the course works from the game state's flag
    eng::Ref<eng::SceneObject> Particles;       // kept for the scene; not used
    eng::Ref<eng::SceneObject> gameplaybuttons; // hidden once the course is complete
    eng::Ref<RuntimeLevls> runtimeobjects;      // kept for the scene; not used
    eng::Ref<eng::Text> damage;                 // kept for the scene; not used
    float damagee = 0;                          // kept for the scene; not used
    eng::Ref<MainScript> _mainScript;           // kept for the scene; not used

    // ---- Moments --------------------------------------------------------------------------
    void onFirstFrame() override;
    void onTriggerEnter(eng::Collider& other) override;
    void onCollision(const eng::Collision& contact) override;
    void onFrame() override;

private:
    eng::Routine LevelSuccess();
    void freeze();

    eng::Ref<AudioScript> mAudioScript;  // not used
    eng::RoutineHandle win_;             // the wait for the win, once the course is complete
};

}  // namespace game
