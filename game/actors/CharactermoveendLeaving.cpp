/*
 * Walks the passenger while the shared leaving flag is up and settles the level when it touches
 * the goal. The run manager looked up at the first frame picks the ending: with one, its stage
 * clear is shown, without one the game-over scene is loaded.
 */
#include "game/actors/CharactermoveendLeaving.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/play/GameManger.h"
#include "game/play/RuntimeLevls.h"
#include "game/kit/FirstInScene.h"
#include "game/state/StaticVariables.h"
#include "game/state/StoredKeys.h"

namespace game {

void CharactermoveendLeaving::onFirstFrame() {
    findGoal("Destination");
    run_ = firstInActiveScene<GameManger>(engine());
}

void CharactermoveendLeaving::onFrame() { walk(StaticVariables::isPessengerLeaving); }

void CharactermoveendLeaving::onTriggerEnter(eng::Collider& other) {
    eng::SceneObject& goal = other.object();
    if (!goal.hasTag("Destination")) return;
    // The scene change waits for the end of the frame, so the stored win is in place when the
    // game-over screen reads it.
    if (!run_) engine().loadScene("GameOver");
    // The win is stored in both cases, with a run manager or without.
    engine().prefs().setInt(StoredKeys::LevelSuccess, StoredKeys::kLevelWon);
    // The tag test at the top turns away later touches once this tag is gone.
    goal.setTag("Untagged");
    eng::logInfo("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa");
    if (GameManger* run = run_) {
        run->ClearState();
        run->ShowStageClear();
    }
}

void CharactermoveendLeaving::describe(eng::TypeBuilder<CharactermoveendLeaving>& type) {
    type.field("target", &CharactermoveendLeaving::target)
        .field("speed", &CharactermoveendLeaving::speed)
        .field("playercar", &CharactermoveendLeaving::playercar)
        .field("_runtimechilds", &CharactermoveendLeaving::_runtimechilds);
}

}  // namespace game
