#pragma once
// Ad network B: interstitials and rewarded videos that the network caches per named location.
// The game only uses the default location. The network is started once with its application id
// and signature by the component that owns its set-up; calls before that do nothing.

#include <string>
#include <string_view>

#include "engine/services/ServiceEvent.h"

namespace eng {

enum class AdKindB { Interstitial, RewardedVideo };

class AdNetworkB {
public:
    static constexpr std::string_view kDefaultLocation = "Default";

    virtual ~AdNetworkB() = default;
    virtual void start(const std::string& appId, const std::string& signature) = 0;
    virtual bool started() const = 0;

    virtual bool hasInterstitial(const std::string& location = std::string(kDefaultLocation)) = 0;
    virtual void cacheInterstitial(const std::string& location = std::string(kDefaultLocation)) = 0;
    // Shows a cached interstitial; nothing when none is cached.
    virtual void showInterstitial(const std::string& location = std::string(kDefaultLocation)) = 0;
    virtual bool hasRewardedVideo(const std::string& location = std::string(kDefaultLocation)) = 0;
    virtual void cacheRewardedVideo(const std::string& location = std::string(kDefaultLocation)) = 0;
    virtual void showRewardedVideo(const std::string& location = std::string(kDefaultLocation)) = 0;

    ServiceEvent<AdKindB, const std::string&> cached;                        // kind, location
    ServiceEvent<AdKindB, const std::string&, const std::string&> failedToLoad;  // + message
    ServiceEvent<AdKindB, const std::string&> displayed;
    ServiceEvent<AdKindB, const std::string&> clicked;
    ServiceEvent<AdKindB, const std::string&> dismissed;
    ServiceEvent<const std::string&> rewardCompleted;  // a rewarded video watched to its end
};

}  // namespace eng
