#pragma once
// Whether a rewarded video can be shown right now: ad network C reports its "rewardedVideo"
// placement ready or, failing that, ad network B has a rewarded video cached at its default
// location. Every watch-a-video button and the store ask this same question, directly of the
// networks rather than through the ad manager.

#include <string>

namespace eng {
class Engine;
}

namespace game {

class RewardedVideo {
public:
    static constexpr const char* kPlacement = "rewardedVideo";

    // False when the engine has no ad networks installed. A button may ask after another network C
    // placement than the store's.
    static bool available(eng::Engine& engine, const std::string& placement = kPlacement);
};

}  // namespace game
