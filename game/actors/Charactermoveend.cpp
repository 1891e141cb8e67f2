/*
 * Runs the passenger's walk and its boarding. The first frame finds the door, each later frame
 * passes the shared boarding flag to walk(), and the trigger callback does the rest in one go:
 * swap, release, hide. The swap index is read from StaticVariables at the moment of contact.
 */
#include "game/actors/Charactermoveend.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/play/RuntimeLevls.h"
#include "game/state/StaticVariables.h"

namespace game {

void Charactermoveend::onFirstFrame() { findGoal("BusDoor"); }

void Charactermoveend::onFrame() { walk(StaticVariables::isPessengerEntering); }

void Charactermoveend::onTriggerEnter(eng::Collider& other) {
    if (!other.object().hasTag("BusDoor")) return;

    // The stop's objects give way to the next leg's. A list too short for the swap is the
    // scene's mistake: the passenger still boards and the craft still goes.
    const int k = StaticVariables::runtimechildoffon;
    const size_t have = _runtimechilds ? _runtimechilds->RunTimeChilds.size() : 0;
    // Both k and k + 1 must exist, so k = 1 needs three entries. The sign test is needed too: k =
    // -1 cast to size_t wraps, and adding 2 gives 1, which a one-entry list would pass.
    if (k >= 0 && static_cast<size_t>(k) + 2 <= have) {
        auto& list = _runtimechilds->RunTimeChilds;
        if (eng::SceneObject* off = list[static_cast<size_t>(k)]) off->setActive(false);
        if (eng::SceneObject* on = list[static_cast<size_t>(k) + 1]) on->setActive(true);
    } else {
        eng::logWarning("Charactermoveend on '" + object().path() + "': the run-time object list holds " +
                        std::to_string(have) + " entries, entry " + std::to_string(k + 1) +
                        " is needed for the swap; boarding without it");
    }

    // This lifts all constraints on the body, whichever were set.
    if (playercar)
        if (auto* body = playercar->get<eng::RigidBody>()) body->setConstraints(eng::freeze::None);
    object().setActive(false);
    eng::logInfo("collided");
}

void Charactermoveend::describe(eng::TypeBuilder<Charactermoveend>& type) {
    type.field("target", &Charactermoveend::target)
        .field("speed", &Charactermoveend::speed)
        .field("playercar", &Charactermoveend::playercar)
        .field("_runtimechilds", &Charactermoveend::_runtimechilds);
}

}  // namespace game
