/*
 * Simulates an ad network whose ads are cached under a kind and a location. Each pair has a slot:
 * cache() marks it as caching and queues a result, the result fills or empties it and raises an
 * event, and show() spends it by putting the ad on the shared stage. Requests to cache or show
 * have no effect until start() has accepted both of its texts.
 */
#include "engine/services/sandbox/SandboxNetworkB.h"

#include "engine/core/Log.h"

namespace eng {

namespace {
const char* kindName(AdKindB kind) { return kind == AdKindB::Interstitial ? "interstitial" : "rewardedVideo"; }
}  // namespace

void SandboxNetworkB::start(const std::string& appId, const std::string& signature) {
    if (started_) return;
    if (appId.empty() || signature.empty()) {
        logWarning("Ad network B: no application id or signature; the network is not started");
        return;
    }
    started_ = true;
}

// Returns the live config entry, not a copy: setReady() writes through it, which changes the
// outcome of later caches for all locations of that kind.
SandboxFill& SandboxNetworkB::fill(AdKindB kind) {
    return kind == AdKindB::Interstitial ? stage_.config().bInterstitial : stage_.config().bRewardedVideo;
}

bool SandboxNetworkB::has(AdKindB kind, const std::string& location) {
    if (!started_) return false;
    if (kind == AdKindB::Interstitial && stage_.interstitialCapped()) return false;
    auto it = slots_.find({kind, location});
    return it != slots_.end() && it->second.cached;
}

void SandboxNetworkB::cache(AdKindB kind, const std::string& location) {
    if (!started_) {
        logWarning(std::string("Ad network B: ") + kindName(kind) + " cache request before the network was started");
        return;
    }
    Slot& s = slot(kind, location);
    // A location that is full or already being filled raises no further event.
    if (s.cached || s.caching) return;
    s.caching = true;
    const SandboxFill& f = fill(kind);
    bool ok = f.fill;
    std::string message = f.failureMessage;
    // If setReady() runs during the latency it moves the generation, say from 0 to 1, and this
    // result, still holding 0, is dropped.
    std::uint64_t gen = s.generation;
    stage_.post(f.latencySeconds, [this, kind, location, ok, message, gen] {
        Slot& target = slot(kind, location);
        if (target.generation != gen) return;
        target.caching = false;
        target.cached = ok;
        if (ok) cached.raise(kind, location);
        else failedToLoad.raise(kind, location, message);
    });
}

void SandboxNetworkB::show(AdKindB kind, const std::string& location) {
    if (!started_) return;
    Slot& s = slot(kind, location);
    if (!s.cached) {
        logDebug(std::string("Ad network B: no ") + kindName(kind) + " cached at " + location + "; nothing shown");
        if (stage_.config().bAutoCache) cache(kind, location);
        return;
    }
    if (stage_.onScreen()) {
        logDebug("Ad network B: another ad is on screen; nothing shown");
        return;
    }
    // Spent only after the busy-stage check, so a refused show keeps the cached ad.
    s.cached = false;
    stage_.post(0, [this, kind, location] { displayed.raise(kind, location); });
    bool rewarded = kind == AdKindB::RewardedVideo;
    stage_.present({"B", kindName(kind), rewarded}, [this, kind, location, rewarded](AdOutcome outcome) {
        stage_.post(0, [this, kind, location, rewarded, outcome] {
            if (outcome == AdOutcome::Clicked) clicked.raise(kind, location);
            if (rewarded && outcome == AdOutcome::Finished) rewardCompleted.raise(location);
            dismissed.raise(kind, location);
            if (stage_.config().bAutoCache) cache(kind, location);
        });
    });
}

void SandboxNetworkB::setReady(AdKindB kind, const std::string& location, bool ready) {
    fill(kind).fill = ready;
    Slot& s = slot(kind, location);
    ++s.generation;
    // Clearing this lets a new cache start at once, without waiting for the dropped one.
    s.caching = false;
    s.cached = ready;
}

}  // namespace eng
