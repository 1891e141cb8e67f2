/*
 * Adds 100 degrees times the frame time to a stored yaw: 0.02 s gives 2 degrees.
 */
#include "game/actors/Rotate.h"

#include "engine/core/Engine.h"

namespace game {

void Rotate::onFirstFrame() { angle = transform().eulerAngles(); }

void Rotate::onFrame() {
    angle.y += kDegreesPerSecond * engine().time().frameDuration();
    transform().setEulerAngles(angle);
}

}  // namespace game
