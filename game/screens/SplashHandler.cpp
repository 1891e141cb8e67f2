#include "game/screens/SplashHandler.h"

#include "engine/core/Engine.h"

namespace game {

void SplashHandler::onFirstFrame() { callLater("k", secToLoadMenu); }

void SplashHandler::k() { engine().loadScene(1); }

}  // namespace game
