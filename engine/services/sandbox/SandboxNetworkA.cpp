/*
 * Plays an ad network against a simulated stage: banners, interstitials and one rewarded video
 * that load, show and raise their events. Each ad object sends its load through startLoad(), which
 * decides the outcome and queues it; the object then updates its flags and raises the event.
 * Full-screen ads are handed to the stage, which reports back an outcome that becomes the closing
 * events. A generation number in each ad object discards the results of loads that a newer one
 * replaced.
 */
#include "engine/services/sandbox/SandboxNetworkA.h"

#include "engine/core/Log.h"

namespace eng {

// ---- Banner ------------------------------------------------------------------------------------

class SandboxNetworkA::Banner : public BannerView, public std::enable_shared_from_this<Banner> {
public:
    Banner(SandboxNetworkA& net, std::string unit, AdSize size, AdPosition position)
        : net_(net), unit_(std::move(unit)), size_(size), position_(position) {}

    const std::string& adUnitId() const override { return unit_; }
    AdSize size() const override { return size_; }
    AdPosition position() const override { return position_; }
    // Visibility follows from these flags alone, so each method that changes one calls refresh()
    // afterwards to keep the shown count right.
    bool onScreen() const override { return loaded_ && !hidden_ && !destroyed_; }

    void load(const AdRequest& request) override {
        if (destroyed_) return;
        auto self = shared_from_this();
        // Two loads in a row take generations 1 and 2; the first result then finds 2 and is
        // dropped, so only the newest load raises an event.
        std::uint64_t gen = ++generation_;
        net_.startLoad(net_.stage().config().aBanner, request, unit_, [self, gen](bool ok, const std::string& msg) {
            if (self->destroyed_ || gen != self->generation_) return;
            if (ok) {
                self->loaded_ = true;
                self->refresh();
                self->loaded.raise(*self);
            } else {
                // loaded_ is left alone here, so a banner that was already up stays up when a
                // reload fails.
                self->failedToLoad.raise(*self, msg);
            }
        });
    }
    void show() override {
        hidden_ = false;
        refresh();
    }
    void hide() override {
        hidden_ = true;
        refresh();
    }
    void destroy() override {
        if (destroyed_) return;
        destroyed_ = true;
        refresh();
        net_.forgetBanner(this);  // may drop the last reference: nothing after this line
    }

    void tap() {
        // The shared pointer keeps the banner alive until the queued events run, even if the game
        // destroys it in between; destroyed_ then silences them.
        auto self = shared_from_this();
        SandboxStage& stage = net_.stage();
        stage.post(0, [self, &stage] {
            if (self->destroyed_) return;
            self->opening.raise(*self);
            self->leftApplication.raise(*self);
            stage.post(0, [self] {
                if (!self->destroyed_) self->closed.raise(*self);
            });
        });
    }

private:
    // Counts only changes from off screen to on screen: load, hide and show give 2, while a reload
    // of a visible banner adds nothing.
    void refresh() {
        bool on = onScreen();
        if (on && !wasOnScreen_) net_.stage().countShown("A", "banner");
        wasOnScreen_ = on;
    }

    SandboxNetworkA& net_;
    std::string unit_;
    AdSize size_;
    AdPosition position_;
    bool loaded_ = false;
    bool hidden_ = false;  // a loaded banner shows itself unless hidden
    bool destroyed_ = false;
    bool wasOnScreen_ = false;
    std::uint64_t generation_ = 0;
};

// ---- Interstitial ------------------------------------------------------------------------------

class SandboxNetworkA::Interstitial : public InterstitialAd, public std::enable_shared_from_this<Interstitial> {
public:
    Interstitial(SandboxNetworkA& net, std::string unit) : net_(net), unit_(std::move(unit)) {}

    const std::string& adUnitId() const override { return unit_; }
    // Within the frequency cap a loaded interstitial answers as not ready, as the network would.
    bool isLoaded() const override { return loaded_ && !destroyed_ && !net_.stage().interstitialCapped(); }

    void load(const AdRequest& request) override {
        if (destroyed_ || showing_) return;
        auto self = shared_from_this();
        std::uint64_t gen = ++generation_;
        net_.startLoad(net_.stage().config().aInterstitial, request, unit_, [self, gen](bool ok, const std::string& msg) {
            if (self->destroyed_ || gen != self->generation_) return;
            // Unlike a banner, a failed reload also gives up the interstitial that was loaded
            // before.
            self->loaded_ = ok;
            if (ok) self->loaded.raise(*self);
            else self->failedToLoad.raise(*self, msg);
        });
    }
    void show() override {
        if (!isLoaded() || showing_) return;
        SandboxStage& stage = net_.stage();
        // Tested before loaded_ is cleared, so an ad refused because the stage is busy can still
        // be shown later.
        if (stage.onScreen()) {
            logDebug("Ad network A: another ad is on screen; interstitial not shown");
            return;
        }
        auto self = shared_from_this();
        loaded_ = false;  // an interstitial is shown once
        showing_ = true;
        stage.post(0, [self] {
            if (!self->destroyed_) self->opening.raise(*self);
        });
        stage.present({"A", "interstitial", false}, [self, &stage](AdOutcome outcome) {
            // Cleared at once rather than in the queued step, so a closed handler can already load
            // the next ad.
            self->showing_ = false;
            stage.post(0, [self, outcome] {
                if (self->destroyed_) return;
                if (outcome == AdOutcome::Clicked) self->leftApplication.raise(*self);
                self->closed.raise(*self);
            });
        });
    }
    // Only silences the object: pending loads and queued events test destroyed_ and return. An ad
    // already on the stage is not taken down here.
    void destroy() override { destroyed_ = true; }

private:
    SandboxNetworkA& net_;
    std::string unit_;
    bool loaded_ = false;
    bool showing_ = false;
    bool destroyed_ = false;
    std::uint64_t generation_ = 0;
};

// ---- Reward-based video ------------------------------------------------------------------------

class SandboxNetworkA::RewardBasedVideo : public RewardBasedVideoAd {
public:
    explicit RewardBasedVideo(SandboxNetworkA& net) : net_(net) {}

    // The frequency cap covers only non-rewarded ads, so it is not asked here.
    bool isLoaded() const override { return loaded_; }

    void load(const AdRequest& request, const std::string& adUnitId) override {
        if (showing_) return;
        std::uint64_t gen = ++generation_;
        net_.startLoad(net_.stage().config().aRewardedVideo, request, adUnitId, [this, gen](bool ok, const std::string& msg) {
            if (gen != generation_) return;
            loaded_ = ok;
            if (ok) loaded.raise(*this);
            else failedToLoad.raise(*this, msg);
        });
    }
    void show() override {
        if (!loaded_ || showing_) return;
        SandboxStage& stage = net_.stage();
        if (stage.onScreen()) {
            logDebug("Ad network A: another ad is on screen; reward-based video not shown");
            return;
        }
        loaded_ = false;
        showing_ = true;
        stage.post(0, [this] {
            opening.raise(*this);
            started.raise(*this);
        });
        stage.present({"A", "rewardedVideo", true}, [this, &stage](AdOutcome outcome) {
            showing_ = false;
            stage.post(0, [this, &stage, outcome] {
                // Only an ad watched to the end pays out. Finished raises rewarded then closed,
                // Clicked raises leftApplication then closed, and a skip or close raises closed
                // alone.
                if (outcome == AdOutcome::Finished)
                    rewarded.raise(*this, AdReward{stage.config().aRewardType, stage.config().aRewardAmount});
                if (outcome == AdOutcome::Clicked) leftApplication.raise(*this);
                closed.raise(*this);
            });
        });
    }

private:
    SandboxNetworkA& net_;
    bool loaded_ = false;
    bool showing_ = false;
    std::uint64_t generation_ = 0;
};

// ---- Network -----------------------------------------------------------------------------------

SandboxNetworkA::SandboxNetworkA(SandboxStage& stage)
    : stage_(stage), rewardBasedVideo_(std::make_unique<RewardBasedVideo>(*this)) {}

// Defined here because the header only declares the nested ad classes, and destroying the owning
// pointers needs them complete.
SandboxNetworkA::~SandboxNetworkA() = default;

void SandboxNetworkA::initialize(const std::string& appId) {
    if (initialized_) return;
    if (appId.empty()) {
        logWarning("Ad network A: no application id; the network is not initialised");
        return;
    }
    initialized_ = true;
}

std::shared_ptr<BannerView> SandboxNetworkA::createBanner(const std::string& adUnitId, AdSize size,
                                                          AdPosition position) {
    auto b = std::make_shared<Banner>(*this, adUnitId, size, position);
    // The network shares ownership, so a banner lives until destroy() even if the caller drops its
    // pointer. Interstitials are not kept this way.
    banners_.push_back(b);
    return b;
}

std::shared_ptr<InterstitialAd> SandboxNetworkA::createInterstitial(const std::string& adUnitId) {
    return std::make_shared<Interstitial>(*this, adUnitId);
}

RewardBasedVideoAd& SandboxNetworkA::rewardBasedVideo() { return *rewardBasedVideo_; }

bool SandboxNetworkA::tapBanner() {
    // Banners are appended as they are created, so walking backwards finds the newest; hidden or
    // unloaded ones are passed over.
    for (auto it = banners_.rbegin(); it != banners_.rend(); ++it) {
        if ((*it)->onScreen()) {
            (*it)->tap();
            return true;
        }
    }
    return false;
}

std::size_t SandboxNetworkA::bannerCount() const { return banners_.size(); }

void SandboxNetworkA::forgetBanner(const BannerView* banner) {
    // Held until the queued events that still refer to it have run.
    std::erase_if(banners_, [banner](const auto& b) { return b.get() == banner; });
}

void SandboxNetworkA::startLoad(const SandboxFill& fill, const AdRequest& request, const std::string& adUnitId,
                                std::function<void(bool, const std::string&)> done) {
    std::string message;
    // The first check that fails supplies the message, so an uninitialised network is reported
    // ahead of a bad unit id or request, and the configured no-fill comes last.
    if (!initialized_) {
        message = "Network A is not initialised";
    } else if (adUnitId.empty()) {
        message = "Invalid ad unit id";
    } else if (std::string why = request.validate(); !why.empty()) {
        message = "Invalid request: " + why;
    } else if (!fill.fill) {
        message = fill.failureMessage;
    }
    bool ok = message.empty();
    // Refusals wait out the latency just as successes do. The outcome is fixed here: a config
    // change or an initialize() during the wait does not alter it.
    stage_.post(fill.latencySeconds, [done = std::move(done), ok, message] { done(ok, message); });
}

}  // namespace eng
