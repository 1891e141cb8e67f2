/*
 * Turns passing the ring into a recorded win. The trigger handler only raises a flag in
 * StaticVariables; the frame handler picks it up, stores the WinningCamera key that SmoothFollowCS
 * reads, and keeps a single routine that waits, stores the result and changes scene.
 */
#include "game/actors/PlayerScript.h"

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioScript.h"
#include "game/kit/ScreenKit.h"
#include "game/play/MainScript.h"
#include "game/play/RuntimeLevls.h"
#include "game/state/StaticVariables.h"
#include "game/state/StoredKeys.h"

namespace game {

void PlayerScript::onFirstFrame() {
    // Both keys go back to 0 here, or a 1 stored by an earlier course would pick that course's end
    // view for the camera.
    engine().prefs().setInt(StoredKeys::WinningCamera, 0);
    engine().prefs().setInt(StoredKeys::LosingCamera, 0);
    iscomplete = false;
}

void PlayerScript::onTriggerEnter(eng::Collider& other) {
    if (!other.object().hasTag("ring")) return;
    StaticVariables::coincount += 1;
    StaticVariables::iscomplete = true;
}

void PlayerScript::onCollision(const eng::Collision& contact) {
    // The contact's object is tested before its tag because it can be null.
    if (contact.object && contact.object->hasTag("walls")) freeze();
}

void PlayerScript::onFrame() {
    if (!StaticVariables::iscomplete) return;
    engine().prefs().setInt(StoredKeys::WinningCamera, 1);
    ScreenKit::show(gameplaybuttons, false);
    // The win is timed from the frame the course was completed: one wait, not a new one every
    // frame, gives the same moment.
    if (!win_.valid()) win_ = startRoutine(LevelSuccess());
}

eng::Routine PlayerScript::LevelSuccess() {
    co_await eng::WaitSeconds{kWinDelay};
    // The result is stored before the scene change is asked for, so the key is already set when
    // GameOver loads.
    engine().prefs().setInt(StoredKeys::LevelSuccess, StoredKeys::kLevelWon);
    freeze();
    engine().loadScene("GameOver");
}

// Shared by the wall hit and the win. Nothing in this class lifts the constraints again, and an
// object without a rigid body is left as it is.
void PlayerScript::freeze() {
    if (auto* body = object().get<eng::RigidBody>()) body->setConstraints(eng::freeze::All);
}

void PlayerScript::describe(eng::TypeBuilder<PlayerScript>& type) {
    type.field("iscomplete", &PlayerScript::iscomplete)
        .field("Particles", &PlayerScript::Particles)
        .field("gameplaybuttons", &PlayerScript::gameplaybuttons)
        .field("runtimeobjects", &PlayerScript::runtimeobjects)
        .field("damage", &PlayerScript::damage)
        .field("damagee", &PlayerScript::damagee)
        .field("_mainScript", &PlayerScript::_mainScript);
}

}  // namespace game
