/*
 * Spins the object by frame time, not frame count: speed 0.5 over a 0.02 s frame turns it 3.6
 * degrees.
 */
#include "game/actors/PlayerCubeRotate.h"

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"

namespace game {

void PlayerCubeRotate::onFrame() {
    transform().rotate(eng::axis::up, speed * 360 * engine().time().frameDuration(), eng::Space::Self);
}

void PlayerCubeRotate::describe(eng::TypeBuilder<PlayerCubeRotate>& type) {
    type.field("speed", &PlayerCubeRotate::speed);
}

}  // namespace game
