#pragma once
// The finish of a harbour run, on the player's boat: sailing into the goal (a trigger tagged
// "TempTag") takes the controls away, stores the run's progress in "LevelIndex" and brings up
// the stage-clear panel, at once or after a short finale depending on the run; running into
// the shore (a trigger tagged "Terrain") loses the run.
//
// The progress stored on a clear is fixed per run, so clearing an earlier run lowers it again.

#include "engine/core/Behaviour.h"

namespace eng {
class Collider;
class SceneObject;
}  // namespace eng

namespace game {

class GameManger;
class SetAquiraim;

class ShipColliderHandler : public eng::Behaviour {
public:
    // Registers the designer fields and handlers under the type's scene name.
    static void describe(eng::TypeBuilder<ShipColliderHandler>& type);

    // Seconds from the goal to the stage-clear panel in the runs with a finale.
    static constexpr float kFirstRunFinale = 4.5f;
    static constexpr float kLaterRunFinale = 3.0f;

    // ---- Designer fields ------------------------------------------------------------------
    eng::Ref<eng::SceneObject> plank;      // shown when the first run is cleared (the gangway)
    eng::Ref<eng::SceneObject> boat;       // the object carrying the boat drive
    eng::Ref<GameManger> gm;               // the scene's run manager
    float d1 = 1;                          // seconds from the first run's goal to the finale's move
    eng::Ref<eng::SceneObject> waitPanel;  // kept for the scene; not used

    void onTriggerEnter(eng::Collider& other) override;

private:
    void K();           // called by name: the finale's mover sets off
    void ActiveWait();  // called by name: the stage-clear panel
    void stopBoat();
    void storeLevelIndex(int value);
    GameManger* manager();
    SetAquiraim* finaleMover();
};

}  // namespace game
