#pragma once
// Ad network A: banners, interstitials and one reward-based video, each served for an ad-unit id.
//
// Objects keep their events' handlers; every event reaches its handlers in a later frame than the
// call that caused it, as a real network's callbacks do. The handler's first argument is the
// object that sent the event. Banners live until destroy(), whether the game still holds them or
// not (a real banner view stays in the view hierarchy); an interstitial lives while the game
// holds it or while one of its loads or shows is under way.

#include <memory>
#include <string>

#include "engine/services/AdRequest.h"
#include "engine/services/ServiceEvent.h"

namespace eng {

// Banner size in density-independent pixels.
struct AdSize {
    int width = 320;    // dp, > 0; ignored when fullWidth
    int height = 50;    // dp, > 0; ignored when fullWidth
    bool fullWidth = false;  // the smart banner: screen width, height chosen from the screen height

    static AdSize banner() { return {320, 50, false}; }
    static AdSize largeBanner() { return {320, 100, false}; }
    static AdSize mediumRectangle() { return {300, 250, false}; }
    static AdSize leaderboard() { return {728, 90, false}; }
    static AdSize smartBanner() { return {0, 0, true}; }
    bool operator==(const AdSize&) const = default;
};

enum class AdPosition { Top, Bottom };

// What a reward-based video grants: the network's reward type and amount.
struct AdReward {
    std::string type;    // e.g. "coins"
    double amount = 0;   // >= 0
};

class BannerView {
public:
    virtual ~BannerView() = default;
    virtual const std::string& adUnitId() const = 0;
    virtual AdSize size() const = 0;
    virtual AdPosition position() const = 0;
    // A loaded banner is on screen unless hidden.
    virtual void load(const AdRequest& request) = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    // Removes the banner for good; later calls do nothing and no event follows.
    virtual void destroy() = 0;
    // Loaded, not hidden, not destroyed.
    virtual bool onScreen() const = 0;

    ServiceEvent<BannerView&> loaded;
    ServiceEvent<BannerView&, const std::string&> failedToLoad;  // the network's message
    ServiceEvent<BannerView&> opening;          // the viewer tapped it; its page opens
    ServiceEvent<BannerView&> closed;           // back from that page
    ServiceEvent<BannerView&> leftApplication;  // the page opened outside the game
};

class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    virtual const std::string& adUnitId() const = 0;
    virtual void load(const AdRequest& request) = 0;
    virtual bool isLoaded() const = 0;
    // Shows a loaded interstitial full screen; does nothing otherwise. It is spent afterwards.
    virtual void show() = 0;
    virtual void destroy() = 0;

    ServiceEvent<InterstitialAd&> loaded;
    ServiceEvent<InterstitialAd&, const std::string&> failedToLoad;
    ServiceEvent<InterstitialAd&> opening;
    ServiceEvent<InterstitialAd&> closed;
    ServiceEvent<InterstitialAd&> leftApplication;
};

class RewardBasedVideoAd {
public:
    virtual ~RewardBasedVideoAd() = default;
    virtual void load(const AdRequest& request, const std::string& adUnitId) = 0;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;

    ServiceEvent<RewardBasedVideoAd&> loaded;
    ServiceEvent<RewardBasedVideoAd&, const std::string&> failedToLoad;
    ServiceEvent<RewardBasedVideoAd&> opening;
    ServiceEvent<RewardBasedVideoAd&> started;
    ServiceEvent<RewardBasedVideoAd&, const AdReward&> rewarded;  // before closed
    ServiceEvent<RewardBasedVideoAd&> closed;
    ServiceEvent<RewardBasedVideoAd&> leftApplication;
};

class AdNetworkA {
public:
    virtual ~AdNetworkA() = default;
    // Loads before initialisation fail with a message.
    virtual void initialize(const std::string& appId) = 0;
    virtual bool initialized() const = 0;
    virtual std::shared_ptr<BannerView> createBanner(const std::string& adUnitId, AdSize size,
                                                     AdPosition position) = 0;
    virtual std::shared_ptr<InterstitialAd> createInterstitial(const std::string& adUnitId) = 0;
    // The network's one reward-based video object.
    virtual RewardBasedVideoAd& rewardBasedVideo() = 0;
};

}  // namespace eng
