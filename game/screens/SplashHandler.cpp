/*
 * Schedules k by its registered name on the first frame, so that string and the handler name in
 * describe() must stay equal.
 */
#include "game/screens/SplashHandler.h"

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"

namespace game {

void SplashHandler::onFirstFrame() { callLater("k", secToLoadMenu); }

void SplashHandler::k() { engine().loadScene(1); }

void SplashHandler::describe(eng::TypeBuilder<SplashHandler>& type) {
    type.field("secToLoadMenu", &SplashHandler::secToLoadMenu)
        .handler("k", &SplashHandler::k);
}

}  // namespace game
