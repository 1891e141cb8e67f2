#include "game/screens/ScreenStartCalls.h"

#include "engine/core/Registry.h"

namespace game {

// The first frame of a behaviour runs in creation order; put this object after the screens it
// calls so that they have made their own start first.
void ScreenStartCalls::onFirstFrame() { Run(); }

void ScreenStartCalls::Run() { eng::invokeAll(onStart); }

void ScreenStartCalls::describe(eng::TypeBuilder<ScreenStartCalls>& type) {
    type.field("onStart", &ScreenStartCalls::onStart)
        .handler("Run", &ScreenStartCalls::Run);
}

}  // namespace game
