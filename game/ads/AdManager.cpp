/*
 * Requests, shows and logs ads from three networks, with a fallback order for each way of showing
 * one. Creation claims the single instance, initializes network A and starts its first requests;
 * the first frame readies networks B and C. Ads load in the background and report through event
 * handlers wrapped in whileAlive, while the show methods use what is ready and otherwise turn to
 * another network or ask for an ad for next time. When no ad services are installed, requests and
 * most shows return early. Shutting down detaches the manager from the objects that may outlive
 * it.
 */
#include "game/ads/AdManager.h"

#include <charconv>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/services/Services.h"

// Section index
//   1. Single instance and lifetime
//   2. Requests
//   3. Shows and their fallback orders
//   4. Event handlers

namespace game {

namespace {

// Built on the first call and kept, so all calls share one string instead of converting the
// constant each time.
const std::string& defaultLocation() {
    static const std::string s(eng::AdNetworkB::kDefaultLocation);
    return s;
}

// A number as the ad network reports it: shortest form that reads back the same (10, 2.5).
std::string generalNumber(double v) {
    // The shortest form of a double takes at most 24 characters, so the buffer cannot run out and
    // the result's error code needs no test.
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

}  // namespace

// ---- 1. Single instance and lifetime -----------------------------------------------------------

int AdManager::subscribeRewardedVideoAdCompleted(std::function<void()> callback) {
    // Keep the returned id: it is the only handle by which unsubscribeRewardedVideoAdCompleted can
    // remove the callback.
    return onRewardedVideoAdCompletedEvent.attach(std::move(callback));
}

void AdManager::unsubscribeRewardedVideoAdCompleted(int id) { onRewardedVideoAdCompletedEvent.detach(id); }

AdManager::~AdManager() { shutDown(); }

void AdManager::onDetached() { shutDown(); }

// Runs from both onDetached and the destructor, so it must bear being called twice. Each step
// tests its pointer and then clears it, which leaves the second run nothing to do.
void AdManager::shutDown() {
    // The flag is set to false before this reference is dropped, so other holders of it see that
    // the manager has gone.
    if (alive_) *alive_ = false;
    alive_.reset();
    // The reward-based video is the network's one object and outlives any manager.
    if (rewardBasedVideo_ && rewardedHandlerId_) rewardBasedVideo_->rewarded.detach(rewardedHandlerId_);
    rewardBasedVideo_ = nullptr;
    rewardedHandlerId_ = 0;
    // Nothing answers this banner's events any more, so nothing would hide it once it loads.
    if (bannerView_) bannerView_->destroy();
    bannerView_.reset();
    // Callers reach the manager without a check; a pointer to a manager that is gone (end of the
    // run, a test's engine) must not be left behind for them.
    if (instance == this) instance = nullptr;
}

// Callers treat null as "skip this ad". The warning appears once per manager, however many
// requests and shows follow.
eng::Services* AdManager::services() {
    eng::Services* s = eng::Services::of(engine());
    if (!s && !missingServicesLogged_) {
        missingServicesLogged_ = true;
        eng::logWarning("AdManager: no ad networks are installed; ads are skipped");
    }
    return s;
}

// The comparison is by object, not by component, so a second AdManager on the instance's own
// object does not get that shared object destroyed.
void AdManager::onCreate() {
    if (!instance) {
        instance = this;
    } else if (&instance->object() != &object()) {
        // The first manager stays; this one's object goes at the end of the frame.
        engine().destroy(object());
    }
    engine().keepAcrossScenes(object());

    eng::Services* s = services();
    if (!s) return;
    // The configured id replaces any value the scene stored in this field.
    appId = s->config().networkAAppId();
    s->networkA().initialize(appId);
    RequestBanner();
    RequestInterstitial(false, false);

    rewardBasedVideo_ = &s->networkA().rewardBasedVideo();
    // The handler is attached before the load starts, so no event of this load can be missed. The
    // id is kept because shutDown needs it to detach from an object the manager does not own.
    rewardedHandlerId_ = rewardBasedVideo_->rewarded.attach(
        whileAlive([this](eng::RewardBasedVideoAd& sender, const eng::AdReward& reward) {
            HandleRewardBasedVideoRewarded(sender, reward);
        }));
    rewardBasedVideo_->load(eng::AdRequest::Builder().build(), androidRewarded);
}

void AdManager::onFirstFrame() {
    eng::Services* s = services();
    if (!s) return;
    RequestBanner();
    s->networkC().initialize(networkCAdID, false);
    s->networkB().cacheRewardedVideo(defaultLocation());
}

// ---- 2. Requests ------------------------------------------------------------------------------

eng::AdRequest AdManager::createAdRequest() const {
    // Asks eng::Services directly because services() is not const and cannot be called from this
    // const method.
    eng::Services* s = eng::Services::of(engine());
    std::string device = s ? s->config().networkATestDevice() : std::string();
    return eng::AdRequest::Builder()
        .addTestDevice(eng::AdRequest::kEmulator)
        .addTestDevice(device)
        .addKeyword("game")
        .tagForChildDirectedTreatment(false)
        .addExtra("color_bg", "9B30FF")
        .build();
}

// Each call creates a new view and puts it in bannerView_, so the handlers have to be attached
// again every time.
void AdManager::RequestBanner() {
    eng::Services* s = services();
    if (!s) return;
    bannerView_ = s->networkA().createBanner(androidBanner, eng::AdSize::smartBanner(), eng::AdPosition::Top);
    eng::BannerView& b = *bannerView_;
    b.loaded.attach(whileAlive([this](eng::BannerView&) { HandleAdLoaded(); }));
    b.failedToLoad.attach(whileAlive([this](eng::BannerView&, const std::string& m) { HandleAdFailedToLoad(m); }));
    b.opening.attach(whileAlive([this](eng::BannerView&) { HandleAdOpened(); }));
    // The closing and closed handlers both hang on the view's one closed event; the interstitials
    // below do the same.
    b.closed.attach(whileAlive([this](eng::BannerView&) { HandleAdClosing(); }));
    b.closed.attach(whileAlive([this](eng::BannerView&) { HandleAdClosed(); }));
    b.leftApplication.attach(whileAlive([this](eng::BannerView&) { HandleAdLeftApplication(); }));
    // Loading comes last, once every handler is in place to hear its outcome.
    b.load(createAdRequest());
}

// `video` only picks the slot the ad is kept in; both kinds are created from the same ad unit.
// `showAfterLoaded` picks which handler answers the loaded event.
void AdManager::RequestInterstitial(bool video, bool showAfterLoaded) {
    eng::Services* s = services();
    if (!s) return;
    std::shared_ptr<eng::InterstitialAd> ad = s->networkA().createInterstitial(androidInterstitial);
    // This handler shows the sender it is given rather than looking in a slot, so it does not
    // depend on the ad having been stored, which happens only after load() is called.
    if (showAfterLoaded)
        ad->loaded.attach(whileAlive([this](eng::InterstitialAd& sender) { HandleInterstitialLoadedAndShow(sender); }));
    else
        ad->loaded.attach(whileAlive([this](eng::InterstitialAd&) { HandleInterstitialLoaded(); }));
    ad->failedToLoad.attach(
        whileAlive([this](eng::InterstitialAd&, const std::string& m) { HandleInterstitialFailedToLoad(m); }));
    ad->opening.attach(whileAlive([this](eng::InterstitialAd&) { HandleInterstitialOpened(); }));
    ad->closed.attach(whileAlive([this](eng::InterstitialAd&) { HandleInterstitialClosing(); }));
    ad->closed.attach(whileAlive([this](eng::InterstitialAd&) { HandleInterstitialClosed(); }));
    ad->leftApplication.attach(whileAlive([this](eng::InterstitialAd&) { HandleInterstitialLeftApplication(); }));
    ad->load(createAdRequest());
    (video ? videoInterstitial_ : normalInterstitial_) = std::move(ad);
}

// ---- 3. Shows and their fallback orders --------------------------------------------------------

void AdManager::ShowInterstitial(eng::InterstitialAd* ad) {
    // Without this overload the call in HandleInterstitialLoadedAndShow would still compile: the
    // pointer would convert to true and pick the video slot instead of the ad that has just
    // loaded.
    if (ad && ad->isLoaded()) ad->show();
}

// Prefers the chosen network A slot and turns to network C when that slot is empty or not loaded.
// The result is true on every path, so it does not tell whether an ad appeared.
bool AdManager::ShowInterstitial(bool video) {
    eng::InterstitialAd* ad = (video ? videoInterstitial_ : normalInterstitial_).get();
    if (ad && ad->isLoaded()) {
        ad->show();
    } else if (eng::Services* s = services()) {
        s->networkC().show();
    }
    return true;
}

// With no banner view this only starts a request. HandleAdLoaded hides the banner when it arrives,
// so a later call is what brings it up.
void AdManager::ShowBanner() {
    if (bannerView_)
        bannerView_->show();
    else
        RequestBanner();
}

void AdManager::HideBanner() {
    if (bannerView_) bannerView_->hide();
}

// Tries network B's cached interstitial first. On a miss the normal network A slot is tried, then
// network C through ShowInterstitial, and network B is asked to cache one for a later call. The
// shared instance is preferred because its slots are the ones kept across scenes.
void AdManager::ShowNetworkBOnly() {
    eng::Services* s = services();
    if (!s) return;
    if (s->networkB().hasInterstitial(defaultLocation())) {
        s->networkB().showInterstitial(defaultLocation());
        return;
    }
    (instance ? instance : this)->ShowInterstitial(false);
    s->networkB().cacheInterstitial(defaultLocation());
}

// Unlike ShowNetworkBOnly, a miss here goes straight to network C and passes over network A; the
// cache request for network B is made first.
void AdManager::ShowNetworkBOrC() {
    eng::Services* s = services();
    if (!s) return;
    if (s->networkB().hasInterstitial(defaultLocation())) {
        s->networkB().showInterstitial(defaultLocation());
        return;
    }
    s->networkB().cacheInterstitial(defaultLocation());
    s->networkC().show();
}

// When network C is not ready, the normal interstitial is tried and network C is initialized again
// for a later call.
void AdManager::ShowNetworkCVideoAdOnly() {
    eng::Services* s = services();
    if (!s) return;
    if (s->networkC().isReady()) {
        s->networkC().show();
        return;
    }
    (instance ? instance : this)->ShowInterstitial(false);
    s->networkC().initialize(networkCAdID, false);
}

// Has no fallback: an empty or unloaded slot shows nothing and logs nothing.
void AdManager::ShowNetworkAInterOnly(bool video) {
    eng::InterstitialAd* ad = (video ? videoInterstitial_ : normalInterstitial_).get();
    if (ad && ad->isLoaded()) ad->show();
}

// Prefers network C's rewarded placement and otherwise asks network B. The result callback travels
// with the options, so it reports on network C's ad only.
void AdManager::ShowRewardedAd() {
    eng::Services* s = services();
    if (!s) return;
    eng::ShowOptions options;
    // The result arrives after this method has returned, hence the whileAlive wrapper round the
    // captured `this`.
    options.resultCallback = whileAlive([this](eng::ShowResult r) { AdCallbackhandler(r); });
    if (s->networkC().isReady("rewardedVideo")) {
        s->networkC().show("rewardedVideo", options);
        return;
    }
    s->networkB().showRewardedVideo(defaultLocation());
}

void AdManager::ShowInHouseAd() {
    eng::SceneObject* canvas = engine().findWithTag("Canvas");
    // The empty canvas is caught here because the index below is childCount() - 1, which has no
    // valid value for a count of 0.
    if (!canvas || canvas->childCount() == 0) {
        eng::logWarning("AdManager: no object tagged \"Canvas\" with a promotion panel; in-house ad skipped");
        return;
    }
    // The panel is found by its place alone: with 3 children, index 2 is switched on. A child
    // added after it in the scene would be shown instead.
    canvas->child(canvas->childCount() - 1)->setActive(true);
}

// ---- 4. Event handlers -------------------------------------------------------------------------

void AdManager::HandleAdLoaded() {
    // Banners are loaded ahead of need, so a fresh one is hidden until ShowBanner asks for it.
    if (bannerView_) bannerView_->hide();
    eng::logInfo("HandleAdLoaded event received.");
}

void AdManager::HandleAdFailedToLoad(const std::string& message) {
    eng::logInfo("HandleFailedToReceiveAd event received with message: " + message);
}

void AdManager::HandleAdOpened() { eng::logInfo("HandleAdOpened event received"); }
void AdManager::HandleAdClosing() { eng::logInfo("HandleAdClosing event received"); }
void AdManager::HandleAdClosed() { eng::logInfo("HandleAdClosed event received"); }
void AdManager::HandleAdLeftApplication() { eng::logInfo("HandleAdLeftApplication event received"); }

void AdManager::HandleInterstitialLoaded() { eng::logInfo("HandleInterstitialLoaded event received."); }

void AdManager::HandleInterstitialLoadedAndShow(eng::InterstitialAd& sender) {
    ShowInterstitial(&sender);
    eng::logInfo("HandleInterstitialLoaded event received.");
}

// No new request is made after a failure. The unloaded ad stays in its slot, and
// ShowInterstitial(bool) then goes to network C.
void AdManager::HandleInterstitialFailedToLoad(const std::string& message) {
    eng::logInfo("HandleInterstitialFailedToLoad event received with message: " + message);
}

void AdManager::HandleInterstitialOpened() { eng::logInfo("HandleInterstitialOpened event received"); }
void AdManager::HandleInterstitialClosing() { eng::logInfo("HandleInterstitialClosing event received"); }

void AdManager::HandleInterstitialClosed() {
    eng::logInfo("HandleInterstitialClosed event received");
    // Whichever slot it came from, the refill always goes to the normal one.
    RequestInterstitial(false, false);
}

void AdManager::HandleInterstitialLeftApplication() {
    eng::logInfo("HandleInterstitialLeftApplication event received");
}

// Network A's reward event is what reaches the subscribers. An amount of 10 with type "coins" is
// logged as "10 coins", without decimals.
void AdManager::HandleRewardBasedVideoRewarded(eng::RewardBasedVideoAd&, const eng::AdReward& reward) {
    eng::logInfo("User rewarded with: " + generalNumber(reward.amount) + " " + reward.type);
    if (!onRewardedVideoAdCompletedEvent.empty()) onRewardedVideoAdCompletedEvent.raise();
}

// Receives the outcome of network C's rewarded ad and writes one log line for each result; it does
// not raise the subscribers' event.
void AdManager::AdCallbackhandler(eng::ShowResult result) {
    switch (result) {
        case eng::ShowResult::Failed: eng::logInfo("I swear this has never happened to me before"); break;
        case eng::ShowResult::Skipped: eng::logInfo("Ad skipped. Son, I am dissapointed in you"); break;
        case eng::ShowResult::Finished: eng::logInfo("Ad Finished. Rewarding player..."); break;
    }
}

// The strings are the names the scene binds to, so renaming a C++ member must leave them
// unchanged. RequestInterstitial and both ShowInterstitial overloads are not registered and are
// reached from code.
void AdManager::describe(eng::TypeBuilder<AdManager>& type) {
    type.field("androidBanner", &AdManager::androidBanner)
        .field("androidInterstitial", &AdManager::androidInterstitial)
        .field("androidRewarded", &AdManager::androidRewarded)
        .field("appId", &AdManager::appId)
        .field("networkCAdID", &AdManager::networkCAdID)
        .handler("RequestBanner", &AdManager::RequestBanner)
        .handler("ShowBanner", &AdManager::ShowBanner)
        .handler("HideBanner", &AdManager::HideBanner)
        .handler("ShowNetworkBOnly", &AdManager::ShowNetworkBOnly)
        .handler("ShowNetworkAInterOnly", &AdManager::ShowNetworkAInterOnly)
        .handler("ShowNetworkBOrC", &AdManager::ShowNetworkBOrC)
        .handler("ShowNetworkCVideoAdOnly", &AdManager::ShowNetworkCVideoAdOnly)
        .handler("ShowRewardedAd", &AdManager::ShowRewardedAd)
        .handler("ShowInHouseAd", &AdManager::ShowInHouseAd);
}

}  // namespace game
