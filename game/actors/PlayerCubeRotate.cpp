#include "game/actors/PlayerCubeRotate.h"

#include "engine/core/Engine.h"

namespace game {

void PlayerCubeRotate::onFrame() {
    transform().rotate(eng::axis::up, speed * 360 * engine().time().frameDuration(), eng::Space::Self);
}

}  // namespace game
