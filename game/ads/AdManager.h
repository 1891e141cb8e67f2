#pragma once
// The one ad manager of a run: every screen asks it for banners, interstitials and rewarded videos
// and it decides which of the three ad networks serves them, in what order. It lives on a scene
// object that survives scene loads; a second ad manager in a later scene destroys its own object
// and leaves `instance` pointing at the first.
//
// Rewards are not granted here: the watch-a-video buttons grant theirs when pressed. The manager
// only shows the video and logs the outcome.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/services/AdNetworkA.h"
#include "engine/services/AdNetworkC.h"
#include "engine/services/AdRequest.h"
#include "engine/services/ServiceEvent.h"

namespace eng {
class Services;
}

namespace game {

class AdManager : public eng::Behaviour {
public:
    // Registers the designer fields and handlers under the type's scene name.
    static void describe(eng::TypeBuilder<AdManager>& type);

    // The registered ad manager, set on creation of the first one.
    static inline AdManager* instance = nullptr;
    // Raised when ad network A reports that the player earned its reward-based video's reward.
    static inline eng::ServiceEvent<> onRewardedVideoAdCompletedEvent;
    // Returns an id for unsubscribe.
    static int subscribeRewardedVideoAdCompleted(std::function<void()> callback);
    static void unsubscribeRewardedVideoAdCompleted(int id);

    // ---- Designer fields ------------------------------------------------------------------
    std::string androidBanner;        // ad-unit id of the banner
    std::string androidInterstitial;  // ad-unit id of both interstitial slots
    std::string androidRewarded;      // ad-unit id of the reward-based video
    std::string appId;                // ad network A's application id; replaced by the build's on creation
    std::string networkCAdID;         // ad network C's game id, decimal digits

    ~AdManager() override;

    void onCreate() override;
    void onFirstFrame() override;

    // ---- Requests -------------------------------------------------------------------------
    // A new full-width banner anchored at the top, loaded with createAdRequest; it replaces the
    // one held (which stays where the network keeps it).
    void RequestBanner();
    // A new interstitial into the video slot (video) or the normal one; showAfterLoaded shows it
    // as soon as it has loaded.
    void RequestInterstitial(bool video, bool showAfterLoaded);
    // The request of every banner and interstitial load, built fresh each time.
    eng::AdRequest createAdRequest() const;

    // ---- Shows ----------------------------------------------------------------------------
    // Shows the interstitial if it is present and loaded.
    void ShowInterstitial(eng::InterstitialAd* ad);
    // The general interstitial: the slot's interstitial if loaded, else network C's default
    // placement. Always true.
    bool ShowInterstitial(bool video);
    void ShowBanner();
    void HideBanner();
    // Network B's interstitial; else the general interstitial, then a network B cache request.
    void ShowNetworkBOnly();
    // Network B's interstitial; else a network B cache request, then network C's default placement.
    void ShowNetworkBOrC();
    // Network C's default placement; else the general interstitial, then network C initialised again.
    void ShowNetworkCVideoAdOnly();
    // The slot's network A interstitial if loaded; no fallback.
    void ShowNetworkAInterOnly(bool video);
    // Network C's "rewardedVideo" placement when ready, else network B's rewarded video.
    void ShowRewardedAd();
    // Activates the last child of the object tagged "Canvas" (the full-screen promotion panel).
    void ShowInHouseAd();

    // ---- Event handlers (each logs one line) ----------------------------------------------
    void HandleAdLoaded();
    void HandleAdFailedToLoad(const std::string& message);
    void HandleAdOpened();
    void HandleAdClosed();
    void HandleAdLeftApplication();
    void HandleInterstitialLoaded();
    void HandleInterstitialLoadedAndShow(eng::InterstitialAd& sender);
    void HandleInterstitialFailedToLoad(const std::string& message);
    void HandleInterstitialOpened();
    void HandleInterstitialClosed();
    void HandleInterstitialLeftApplication();
    void HandleRewardBasedVideoRewarded(eng::RewardBasedVideoAd& sender, const eng::AdReward& reward);

    // ---- What the manager holds (tests, runner) -------------------------------------------
    const std::shared_ptr<eng::BannerView>& bannerView() const { return bannerView_; }
    const std::shared_ptr<eng::InterstitialAd>& normalInterstitial() const { return normalInterstitial_; }
    const std::shared_ptr<eng::InterstitialAd>& videoInterstitial() const { return videoInterstitial_; }
    eng::RewardBasedVideoAd* rewardBasedVideo() const { return rewardBasedVideo_; }

protected:
    void onDetached() override;

private:
    void HandleAdClosing();
    void HandleInterstitialClosing();
    void AdCallbackhandler(eng::ShowResult result);

    // The networks, or null (with one log line per manager) when none are installed.
    eng::Services* services();
    // Wraps a handler so that an event arriving after this manager is gone does nothing.
    template <class F>
    auto whileAlive(F f) {
        return [alive = std::weak_ptr<bool>(alive_), f](auto&&... args) {
            if (auto a = alive.lock(); a && *a) f(args...);
        };
    }
    void shutDown();

    std::shared_ptr<eng::BannerView> bannerView_;
    std::shared_ptr<eng::InterstitialAd> normalInterstitial_;
    std::shared_ptr<eng::InterstitialAd> videoInterstitial_;
    eng::RewardBasedVideoAd* rewardBasedVideo_ = nullptr;
    int rewardedHandlerId_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool missingServicesLogged_ = false;
};

}  // namespace game
