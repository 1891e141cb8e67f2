/*
 * Keeps a frame-driven event queue and a single screen slot for full-screen ads. An ad enters
 * through present() and leaves through end(), reached from the presenter's callback, a timer in
 * the queue or endCurrent(). Each presentation gets a fresh token, so whichever route comes first
 * ends the ad and later ones do nothing.
 */
#include "engine/services/sandbox/SandboxStage.h"

#include <algorithm>

namespace eng {

const char* adOutcomeName(AdOutcome outcome) {
    switch (outcome) {
        case AdOutcome::Closed: return "closed";
        case AdOutcome::Skipped: return "skipped";
        case AdOutcome::Finished: return "finished";
        case AdOutcome::Clicked: return "clicked";
    }
    return "?";
}

SandboxStage::SandboxStage(SandboxConfig config) : config_(std::move(config)) {}

SandboxStage::~SandboxStage() {
    if (current_.has && current_.viaPresenter && presenter_) presenter_->dismiss();
}

void SandboxStage::post(double delaySeconds, std::function<void()> fn) {
    queue_.push_back({now_ + std::max(0.0, delaySeconds), ++sequence_, updates_ + 1, std::move(fn)});
}

void SandboxStage::update(double unscaledNow) {
    // A time earlier than the last one is ignored, so the clock never runs backwards.
    now_ = std::max(now_, unscaledNow);
    ++updates_;
    // Handlers may queue more; those wait for a later update whatever their delay.
    for (;;) {
        auto best = queue_.end();
        for (auto it = queue_.begin(); it != queue_.end(); ++it) {
            if (it->notBeforeUpdate > updates_ || it->due > now_) continue;
            if (best == queue_.end() || it->due < best->due ||
                (it->due == best->due && it->sequence < best->sequence))
                best = it;
        }
        if (best == queue_.end()) break;
        // Moved out and erased before the call: fn may post(), which can reallocate queue_ and
        // invalidate best.
        auto fn = std::move(best->fn);
        queue_.erase(best);
        fn();
    }
}

bool SandboxStage::present(const PresentedAd& ad, Finish finish) {
    if (current_.has) return false;
    current_ = Current{true, presenter_ != nullptr, ++tokens_, ad, std::move(finish)};
    countShown(ad.network, ad.kind);
    if (!ad.rewarded) lastInterstitialAt_ = now_;
    if (screenListener_) screenListener_(true);
    std::uint64_t token = current_.token;
    if (presenter_) {
        std::weak_ptr<SandboxStage*> self = self_;
        presenter_->present(ad, [self, token](AdOutcome o) {
            if (auto stage = self.lock()) (*stage)->end(token, o, true);
        });
    } else if (config_.displaySeconds > 0) {
        // Capturing this is enough here, since the queue dies with the stage. With displaySeconds
        // at 0 the ad stays up until endCurrent().
        post(config_.displaySeconds, [this, token] { end(token, AdOutcome::Finished, false); });
    }
    return true;
}

bool SandboxStage::endCurrent(AdOutcome outcome) {
    if (!current_.has) return false;
    end(current_.token, outcome, false);
    return true;
}

void SandboxStage::end(std::uint64_t token, AdOutcome outcome, bool fromPresenter) {
    if (!current_.has || current_.token != token) return;  // already ended
    // The slot is emptied before any callback runs, so finish can present the next ad straight
    // away.
    Current ended = std::move(current_);
    current_ = Current{};
    if (ended.viaPresenter && !fromPresenter && presenter_) presenter_->dismiss();
    if (screenListener_) screenListener_(false);
    if (ended.finish) ended.finish(outcome);
}

bool SandboxStage::interstitialCapped() const {
    const double cap = config_.interstitialCapSeconds;
    // With a cap of 30 and an interstitial at 100, this holds at 129 and no longer at 130. A cap
    // of 0 turns it off.
    return cap > 0 && lastInterstitialAt_ >= 0 && now_ - lastInterstitialAt_ < cap;
}

int SandboxStage::shownCount(const std::string& network, const std::string& kind) const {
    auto it = shown_.find(network + " " + kind);
    return it == shown_.end() ? 0 : it->second;
}

}  // namespace eng
