/*
 * Answers by asking the networks at each call and keeps no state.
 */
#include "game/ads/RewardedVideo.h"

#include <string>

#include "engine/services/Services.h"

namespace game {

bool RewardedVideo::available(eng::Engine& engine, const std::string& placement) {
    eng::Services* services = eng::Services::of(engine);
    if (!services) return false;
    if (services->networkC().isReady(placement)) return true;
    // The placement applies to network C only; network B has its own location.
    return services->networkB().hasRewardedVideo(std::string(eng::AdNetworkB::kDefaultLocation));
}

}  // namespace game
