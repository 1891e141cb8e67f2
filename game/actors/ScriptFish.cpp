#include "game/actors/ScriptFish.h"

#include "engine/anim/Animation.h"
#include "engine/anim/PathMover.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Maths.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/actors/Player.h"
#include "game/actors/Point.h"
#include "game/play/MainScript.h"
#include "game/state/StaticVariables.h"
#include "game/state/StoredKeys.h"

namespace game {

void ScriptFish::onTriggerEnter(eng::Collider& other) {
    const eng::SceneObject& zone = other.object();
    if (zone.hasTag("FishTarget")) {
        object().setActive(false);
        // The beacon lights the spot for a boat still on its way, not over one fishing there.
        if (NeonTarget && StaticVariables::parkingcounter <= 1) NeonTarget->setActive(true);
        if (arrow) arrow->setActive(false);
    }
    if (zone.hasTag("SmallFishTarget")) land();
}

void ScriptFish::land() {
    // Landing is final: a fish dropping about inside the catch zone must not win the level twice.
    if (landed_) return;
    landed_ = true;
    eng::logInfo("abc2");
    // A fish that swam in by itself is still on its path; a landed fish swims no more.
    if (auto* mover = object().get<eng::PathMover>()) mover->setEnabled(false);
    if (auto* body = object().get<eng::RigidBody>()) {
        body->setKinematic(false);
        body->setUseGravity(true);
        // Dropped, not thrown: a body that was moved by hand must not keep the speed of that move.
        body->setVelocity(eng::Vec3(0));
        body->setAngularVelocity(eng::Vec3(0));
    }
    if (cube) transform().setPosition(cube->transform().position());
    else eng::logWarning("ScriptFish on '" + object().path() + "': no drop point; the fish lands where it is");
    object().setParent(nullptr, true);
    if (player) {
        if (auto* anim = player->get<eng::Animation>()) {
            anim->play("emote8");
            anim->stop("action6");
            anim->stop("action1");
        }
    }
    if (canvas2) canvas2->setActive(false);
    if (FISHINGROD) FISHINGROD->setActive(false);
    if (MainScript* level = levelController()) {
        const Point* label = object().get<Point>();
        level->celebrateCatch(label ? static_cast<int>(eng::roundHalfEven(label->value)) : 0);
    }
    startRoutine(LoadGameOver());
}

MainScript* ScriptFish::levelController() const {
    // The level controller is the boat's: its rig holds the reference the designer set.
    eng::SceneObject* boat = engine().findWithTag("Player");
    const Player* rig = boat ? boat->get<Player>() : nullptr;
    return rig ? rig->_MainScript.get() : nullptr;
}

eng::Routine ScriptFish::LoadGameOver() {
    co_await eng::WaitSeconds{kWinDelay};
    // The scene change waits for the end of the frame, so the key is stored before the game-over
    // screen reads it.
    engine().loadScene("GameOver");
    engine().prefs().setInt(StoredKeys::LevelSuccess, StoredKeys::kLevelWon);
}

void ScriptFish::describe(eng::TypeBuilder<ScriptFish>& type) {
    type.field("NeonTarget", &ScriptFish::NeonTarget)
        .field("arrow", &ScriptFish::arrow)
        .field("player", &ScriptFish::player)
        .field("canvas2", &ScriptFish::canvas2)
        .field("FISHINGROD", &ScriptFish::FISHINGROD)
        .field("cube", &ScriptFish::cube);
}

}  // namespace game
