#pragma once
// Ad network A in its test mode: loads succeed or fail after the configured latency with the
// configured message, full-screen ads go up on the shared stage, and every event comes in a
// later frame. A load fails with a message when the network is not initialised, the ad-unit id is
// empty or the request would be refused.

#include <memory>
#include <vector>

#include "engine/services/AdNetworkA.h"
#include "engine/services/sandbox/SandboxStage.h"

namespace eng {

class SandboxNetworkA : public AdNetworkA {
public:
    explicit SandboxNetworkA(SandboxStage& stage);
    ~SandboxNetworkA() override;

    void initialize(const std::string& appId) override;
    bool initialized() const override { return initialized_; }
    std::shared_ptr<BannerView> createBanner(const std::string& adUnitId, AdSize size,
                                             AdPosition position) override;
    std::shared_ptr<InterstitialAd> createInterstitial(const std::string& adUnitId) override;
    RewardBasedVideoAd& rewardBasedVideo() override;

    // The viewer taps the newest banner on screen: opening and leftApplication follow in the next
    // frame, closed in the frame after. False when no banner is on screen.
    bool tapBanner();
    // Banners created and not destroyed.
    std::size_t bannerCount() const;

    // Shared by this network's ad objects: checks a load and queues its result.
    void startLoad(const SandboxFill& fill, const AdRequest& request, const std::string& adUnitId,
                   std::function<void(bool ok, const std::string& message)> done);
    SandboxStage& stage() { return stage_; }
    void forgetBanner(const BannerView* banner);

private:
    class Banner;
    class Interstitial;
    class RewardBasedVideo;

    SandboxStage& stage_;
    bool initialized_ = false;
    std::vector<std::shared_ptr<Banner>> banners_;
    std::unique_ptr<RewardBasedVideo> rewardBasedVideo_;
};

}  // namespace eng
