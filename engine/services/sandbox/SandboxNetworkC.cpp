/*
 * Simulates an ad network that works by named placements. initialize() copies the configured
 * readiness into ready_ after a delay, show() clears the placement's entry and puts the ad on the
 * shared stage, and the stage's callback reports the result and queues a refill from the config.
 * The config thus holds what a placement will become, and ready_ what it is now.
 */
#include "engine/services/sandbox/SandboxNetworkC.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"

namespace eng {

const char* showResultName(ShowResult result) {
    switch (result) {
        case ShowResult::Failed: return "Failed";
        case ShowResult::Skipped: return "Skipped";
        case ShowResult::Finished: return "Finished";
    }
    return "?";
}

void SandboxNetworkC::initialize(const std::string& gameId, bool /*testMode*/) {
    ++initializeCalls_;
    if (initialized_ || initializing_) return;  // the network does not initialise twice
    if (!isSupported()) {
        logInfo("Ad network C: not supported on this device; not initialised");
        return;
    }
    // Only plain digits pass: an empty id or 12a4 is refused. The cast matters because isdigit is
    // undefined for negative char values.
    bool digits = !gameId.empty() &&
                  std::all_of(gameId.begin(), gameId.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
    if (!digits) {
        logWarning("Ad network C: game id \"" + gameId + "\" is not a number; not initialised");
        return;
    }
    initializing_ = true;
    stage_.post(stage_.config().cLatencySeconds, [this] {
        initializing_ = false;
        initialized_ = true;
        for (const auto& [name, p] : stage_.config().cPlacements) ready_[name] = p.ready;
    });
}

bool SandboxNetworkC::isReady(const std::string& placement) const {
    if (!initialized_) return false;
    // While the cap holds, only rewarded placements can be ready; one missing from the config
    // counts as non-rewarded.
    if (stage_.interstitialCapped()) {
        auto cfg = stage_.config().cPlacements.find(placement);
        const bool rewarded = cfg != stage_.config().cPlacements.end() && cfg->second.rewarded;
        if (!rewarded) return false;
    }
    auto it = ready_.find(placement);
    return it != ready_.end() && it->second;
}

void SandboxNetworkC::fail(const std::string& placement, const ShowOptions& options, const std::string& why) {
    logDebug("Ad network C: " + placement + " not shown: " + why);
    if (options.resultCallback)
        stage_.post(0, [cb = options.resultCallback] { cb(ShowResult::Failed); });
}

void SandboxNetworkC::show(const std::string& placement, const ShowOptions& options) {
    if (!initialized_) return fail(placement, options, "not initialised");
    if (!isReady(placement)) return fail(placement, options, "not ready");
    if (stage_.onScreen()) return fail(placement, options, "another ad is on screen");
    auto cfg = stage_.config().cPlacements.find(placement);
    bool rewarded = cfg != stage_.config().cPlacements.end() && cfg->second.rewarded;
    ready_[placement] = false;
    showing_ = true;
    std::uint64_t gen = generation_[placement];
    stage_.present({"C", placement, rewarded}, [this, placement, rewarded, gen, cb = options.resultCallback](AdOutcome outcome) {
        showing_ = false;
        ShowResult result = ShowResult::Finished;
        // A rewarded ad that is closed early counts as Skipped, while a plain ad that is closed
        // counts as Finished, as does a click on either kind.
        if (outcome == AdOutcome::Skipped || (outcome == AdOutcome::Closed && rewarded)) result = ShowResult::Skipped;
        if (cb) stage_.post(0, [cb, result] { cb(result); });
        // The network fetches the next video for the placement.
        stage_.post(stage_.config().cLatencySeconds, [this, placement, gen] {
            // If setReady() was called after this show began, the generation has moved on and the
            // refill must not overwrite its choice.
            if (generation_[placement] != gen) return;
            auto c = stage_.config().cPlacements.find(placement);
            ready_[placement] = c != stage_.config().cPlacements.end() && c->second.ready;
        });
    });
}

void SandboxNetworkC::setReady(const std::string& placement, bool ready) {
    stage_.config().cPlacements[placement].ready = ready;
    ++generation_[placement];
    // Before initialisation only the config changes; initialize() copies it over when its delay
    // ends.
    if (initialized_) ready_[placement] = ready;
}

}  // namespace eng
