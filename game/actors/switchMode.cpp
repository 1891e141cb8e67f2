/*
 * Swaps control between the boat and a walking character by switching objects, the boat's physics
 * mode and its drive component. Keys and scene handlers end in the same two methods, which share
 * drive() for the boat's side.
 */
#include "game/actors/switchMode.h"

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"
#include "game/actors/boat.h"

namespace game {

void switchMode::onFrame() {
    const eng::Input& in = engine().input();
    // The keys are read as held, so the switch repeats every frame; while "2" is down the
    // character is put back at its start point each time.
    if (in.held("1")) BackToBoat();
    if (in.held("2")) GoAshore();
}

void switchMode::BackToBoat() {
    drive(true);
    if (boatCamera) boatCamera->setActive(true);
    if (player) player->setActive(false);
}

void switchMode::GoAshore() {
    drive(false);
    if (boatCamera) boatCamera->setActive(false);
    if (player) {
        player->setActive(true);
        if (playerStartPos) player->transform().setPosition(playerStartPos->transform().position());
    }
}

// The controls are switched before the boat is tested, so they follow the mode even when no boat
// is set.
void switchMode::drive(bool on) {
    if (boatControls) boatControls->setActive(on);
    if (!boat) return;
    // A kinematic boat is left where it is by physics while the character walks.
    if (auto* body = boat->get<eng::RigidBody>()) body->setKinematic(!on);
    // Inside this class `boat` names the field, so the drive type needs its `game::` qualifier.
    if (auto* wheel = boat->get<game::boat>()) wheel->setEnabled(on);
}

void switchMode::describe(eng::TypeBuilder<switchMode>& type) {
    type.field("boat", &switchMode::boat)
        .field("boatCamera", &switchMode::boatCamera)
        .field("player", &switchMode::player)
        .field("playerStartPos", &switchMode::playerStartPos)
        .field("boatControls", &switchMode::boatControls)
        .handler("BackToBoat", &switchMode::BackToBoat)
        .handler("GoAshore", &switchMode::GoAshore);
}

}  // namespace game
