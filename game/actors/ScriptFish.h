#pragma once
// A catchable fish. It swims on its path mover until the hook takes it; brought into the boat's
// catch zone ("SmallFishTarget") it drops into the boat, the fisherman cheers, the rod is put away
// and the level is won five seconds later, the level controller marking the catch meanwhile. A fish that swims into a "FishTarget" zone is switched
// off there and lights the target marker up instead.

#include "engine/core/Behaviour.h"

namespace eng {
class SceneObject;
}

namespace game {

class MainScript;

class ScriptFish : public eng::Behaviour {
public:
    // Registers the designer fields and handlers under the type's scene name.
    static void describe(eng::TypeBuilder<ScriptFish>& type);

    static constexpr float kWinDelay = 5;  // seconds from landing to the win, scaled (a pause holds it)

    // ---- Designer fields ------------------------------------------------------------------
    eng::Ref<eng::SceneObject> NeonTarget;  // target marker, shown when the fish reaches a "FishTarget"
    eng::Ref<eng::SceneObject> arrow;       // guide arrow, hidden then
    eng::Ref<eng::SceneObject> player;      // the fisherman: "emote8" when the fish lands
    eng::Ref<eng::SceneObject> canvas2;     // rod controls, hidden when the fish lands
    eng::Ref<eng::SceneObject> FISHINGROD;  // the rod, hidden when the fish lands
    eng::Ref<eng::SceneObject> cube;        // drop point in the boat

    void onTriggerEnter(eng::Collider& other) override;

    // Waits five seconds of play, then hands the win to the game-over screen.
    eng::Routine LoadGameOver();

    bool landed() const { return landed_; }

private:
    void land();
    // The level controller of the boat the fish lands in, which marks the catch on the screen.
    MainScript* levelController() const;
    bool landed_ = false;
};

}  // namespace game
