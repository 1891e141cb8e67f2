/*
 * Decides how a run ends from the triggers the boat enters. At the goal the scene's build index
 * picks the ending: scenes 3, 5 and 7 stop the boat, store a level index, end the run and schedule
 * the panel by name, while other scenes show it at once. Both the goal and the shore report to the
 * same GameManger, whose runOver() keeps a finished run from being cleared again.
 */
#include "game/actors/ShipColliderHandler.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/actors/SetAquiraim.h"
#include "game/actors/boat.h"
#include "game/kit/FirstInScene.h"
#include "game/kit/ScreenKit.h"
#include "game/play/GameManger.h"
#include "game/state/StoredKeys.h"

namespace game {

void ShipColliderHandler::onTriggerEnter(eng::Collider& other) {
    const eng::SceneObject& hit = other.object();
    // May be null: the goal then still stops the boat, but no panel can be shown.
    GameManger* run = manager();
    // A run that is over (times up, aground, or already at the goal) takes no second ending.
    if (hit.hasTag("TempTag") && !(run && run->runOver())) {
        switch (engine().activeScene().buildIndex()) {
            case 3:
                ScreenKit::show(plank, true);
                stopBoat();
                // K runs after d1 seconds and the panel after 4.5, so d1 has to stay below 4.5 for
                // the mover to set off before the panel.
                callLater("K", d1);
                storeLevelIndex(1);
                if (run) run->endRun();
                callLater("ActiveWait", kFirstRunFinale);
                break;
            case 5:
                stopBoat();
                storeLevelIndex(3);
                if (run) run->endRun();
                callLater("ActiveWait", kLaterRunFinale);
                break;
            case 7:
                stopBoat();
                // Here the mover starts at once; only scene 3 delays it through K.
                if (SetAquiraim* mover = finaleMover()) mover->getMove = true;
                storeLevelIndex(5);
                if (run) run->endRun();
                callLater("ActiveWait", kLaterRunFinale);
                break;
            default:
                if (run) run->ClearState();
                stopBoat();
                if (run) run->ShowStageClear();
                engine().time().setTimeScale(0);
                break;
        }
    }
    if (hit.hasTag("Terrain")) {
        eng::logInfo("sdfdsf");
        if (run) run->ActiveGameOver();
    }
}

void ShipColliderHandler::K() {
    if (SetAquiraim* mover = finaleMover()) mover->getMove = true;
}

void ShipColliderHandler::ActiveWait() {
    // The manager is fetched again because this runs seconds after the trigger call that scheduled
    // it.
    if (GameManger* run = manager()) run->ShowStageClear();
}

void ShipColliderHandler::stopBoat() {
    // The type is written game::boat because the member called boat hides it inside this class.
    game::boat* drive = boat ? boat->get<game::boat>() : nullptr;
    if (!drive) {
        eng::logWarning("ShipColliderHandler on '" + object().path() + "': no boat drive to stop");
        return;
    }
    drive->canControl = false;
}

void ShipColliderHandler::storeLevelIndex(int value) { engine().prefs().setInt(StoredKeys::LevelIndex, value); }

GameManger* ShipColliderHandler::manager() {
    // A manager set by the designer is used first; otherwise the scene is searched and the result
    // kept for later calls.
    if (!gm) {
        gm = firstInActiveScene<GameManger>(engine());
        if (!gm) eng::logWarning("ShipColliderHandler on '" + object().path() + "': no GameManger in the scene");
    }
    return gm;
}

SetAquiraim* ShipColliderHandler::finaleMover() {
    SetAquiraim* mover = firstInActiveScene<SetAquiraim>(engine());
    if (!mover) eng::logWarning("ShipColliderHandler on '" + object().path() + "': no SetAquiraim for the finale");
    return mover;
}

void ShipColliderHandler::describe(eng::TypeBuilder<ShipColliderHandler>& type) {
    // The two handler names must match the strings given to callLater.
    type.field("plank", &ShipColliderHandler::plank)
        .field("boat", &ShipColliderHandler::boat)
        .field("gm", &ShipColliderHandler::gm)
        .field("d1", &ShipColliderHandler::d1)
        .field("waitPanel", &ShipColliderHandler::waitPanel)
        .handler("K", &ShipColliderHandler::K)
        .handler("ActiveWait", &ShipColliderHandler::ActiveWait);
}

}  // namespace game
