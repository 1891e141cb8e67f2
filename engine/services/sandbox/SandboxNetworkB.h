#pragma once
// Ad network B in its test mode: a cache request fills its location after the configured latency
// (or fails with the configured message); showing a cached ad puts it on the shared stage and
// spends it; with auto-caching on, the location is cached again after the ad is dismissed.

#include <map>
#include <string>
#include <utility>

#include "engine/services/AdNetworkB.h"
#include "engine/services/sandbox/SandboxStage.h"

namespace eng {

class SandboxNetworkB : public AdNetworkB {
public:
    explicit SandboxNetworkB(SandboxStage& stage) : stage_(stage) {}

    void start(const std::string& appId, const std::string& signature) override;
    bool started() const override { return started_; }

    bool hasInterstitial(const std::string& location) override { return has(AdKindB::Interstitial, location); }
    void cacheInterstitial(const std::string& location) override { cache(AdKindB::Interstitial, location); }
    void showInterstitial(const std::string& location) override { show(AdKindB::Interstitial, location); }
    bool hasRewardedVideo(const std::string& location) override { return has(AdKindB::RewardedVideo, location); }
    void cacheRewardedVideo(const std::string& location) override { cache(AdKindB::RewardedVideo, location); }
    void showRewardedVideo(const std::string& location) override { show(AdKindB::RewardedVideo, location); }

    // Runner control: ready fills the location at once and lets later caches fill; not ready
    // empties it, drops a cache under way and makes later caches fail.
    void setReady(AdKindB kind, const std::string& location, bool ready);

private:
    struct Slot {
        bool cached = false;
        bool caching = false;
        std::uint64_t generation = 0;
    };
    bool has(AdKindB kind, const std::string& location);
    void cache(AdKindB kind, const std::string& location);
    void show(AdKindB kind, const std::string& location);
    Slot& slot(AdKindB kind, const std::string& location) { return slots_[{kind, location}]; }
    SandboxFill& fill(AdKindB kind);

    SandboxStage& stage_;
    bool started_ = false;
    std::map<std::pair<AdKindB, std::string>, Slot> slots_;
};

}  // namespace eng
