#include "game/actors/FisherBoat.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"

namespace game {

void FisherBoat::onFrame() {
    auto* body = object().get<eng::RigidBody>();
    if (!body) {
        if (!warned_) eng::logWarning("FisherBoat on '" + object().path() + "': no rigid body to push");
        warned_ = true;
        return;
    }
    body->addForce(eng::axis::forward * engine().time().frameDuration() * force);
}

void FisherBoat::describe(eng::TypeBuilder<FisherBoat>& type) {
    type.field("force", &FisherBoat::force);
}

}  // namespace game
