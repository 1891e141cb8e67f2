/*
 * Hands the build's id and signature to network B.
 */
#include "game/ads/AdNetworkBSetup.h"

#include "engine/core/Log.h"
#include "engine/services/Services.h"

namespace game {

void AdNetworkBSetup::onCreate() {
    eng::Services* s = eng::Services::of(engine());
    if (!s) {
        eng::logWarning("AdNetworkBSetup: no ad networks are installed; network B stays off");
        return;
    }
    // A second object carrying this behaviour must not start the network again.
    if (s->networkB().started()) return;
    s->networkB().start(s->config().networkBAppId(), s->config().networkBSignature());
}

}  // namespace game
