#pragma once
// What the sandbox networks share: their configuration, the unscaled clock, the queue of events
// waiting for a later frame, and the one screen a full-screen ad can take.
//
// Events are queued with a delay and delivered by update(), at the first update at or after
// their time, and never in the update (frame) that queued them, so a handler always runs in a
// later frame than the call that caused it, as with a real network. Same-time events keep the
// order they were queued in.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/AdPresenter.h"
#include "engine/services/sandbox/SandboxConfig.h"

namespace eng {

class SandboxStage {
public:
    explicit SandboxStage(SandboxConfig config = {});
    // An ad still up through the presenter is dismissed.
    ~SandboxStage();
    SandboxStage(const SandboxStage&) = delete;
    SandboxStage& operator=(const SandboxStage&) = delete;

    SandboxConfig& config() { return config_; }
    const SandboxConfig& config() const { return config_; }

    // One frame: the clock moves to unscaledNow (seconds) and due events run.
    void update(double unscaledNow);
    double now() const { return now_; }
    // Runs fn at the first update at or after now + delaySeconds, in a later frame than this one.
    void post(double delaySeconds, std::function<void()> fn);
    std::size_t pendingEvents() const { return queue_.size(); }

    // ---- The screen ----------------------------------------------------------------------
    using Finish = std::function<void(AdOutcome)>;
    // Puts a full-screen ad up: through the presenter when one is installed, else for the
    // configured display time. finish runs once when it ends. False when the screen is taken.
    bool present(const PresentedAd& ad, Finish finish);
    bool onScreen() const { return current_.has; }
    // An interstitial was shown less than the configured cap ago: the networks report theirs as
    // not ready until the cap has passed.
    bool interstitialCapped() const;
    const PresentedAd* current() const { return current_.has ? &current_.ad : nullptr; }
    // Ends the ad on screen as if the viewer did so; false when none is up.
    bool endCurrent(AdOutcome outcome);
    // Not owned; null removes it. An ad already up keeps the way it was shown.
    void setPresenter(AdPresenter* presenter) { presenter_ = presenter; }
    // Called with true when a full-screen ad goes up and with false when it ends: on a phone the
    // game is in the background meanwhile, and the owner holds it the same way.
    void setScreenListener(std::function<void(bool)> listener) { screenListener_ = std::move(listener); }

    // Full-screen ads presented, and banners put on screen, per "network kind" ("C rewardedVideo").
    int shownCount(const std::string& network, const std::string& kind) const;
    void countShown(const std::string& network, const std::string& kind) { ++shown_[network + " " + kind]; }

private:
    void end(std::uint64_t token, AdOutcome outcome, bool fromPresenter);

    struct Event {
        double due = 0;
        std::uint64_t sequence = 0;
        std::uint64_t notBeforeUpdate = 0;
        std::function<void()> fn;
    };
    struct Current {
        bool has = false;
        bool viaPresenter = false;
        std::uint64_t token = 0;
        PresentedAd ad;
        Finish finish;
    };

    SandboxConfig config_;
    double now_ = 0;
    std::uint64_t updates_ = 0;
    std::uint64_t sequence_ = 0;
    std::uint64_t tokens_ = 0;
    std::vector<Event> queue_;
    Current current_;
    AdPresenter* presenter_ = nullptr;
    std::function<void(bool)> screenListener_;
    double lastInterstitialAt_ = -1;  // unscaled time the last interstitial went up; -1: none yet
    std::map<std::string, int> shown_;
    // Lets a presenter's late done() find out that the stage is gone.
    std::shared_ptr<SandboxStage*> self_ = std::make_shared<SandboxStage*>(this);
};

}  // namespace eng
