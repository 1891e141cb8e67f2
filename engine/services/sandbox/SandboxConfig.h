#pragma once
// How the sandbox ad networks and push service behave, read from config/ads_sandbox.json in the
// data folder and changed by the headless runner's commands. Latencies and display times are in
// unscaled seconds: ads keep running while the game is paused (time scale 0).
//
// A file that is not as expected logs one line and gives nothingReady(): every network then
// reports nothing ready and fills nothing, which is what a game must survive anyway.

#include <map>
#include <string>
#include <string_view>

namespace eng {

struct SandboxFill {
    bool fill = true;               // loads and caches succeed
    double latencySeconds = 0.5;    // unscaled seconds from a load to its result, >= 0
    std::string failureMessage = "No fill";  // given to failed-to-load handlers
};

struct SandboxPlacement {
    bool ready = true;      // ready once the network is initialised, and again after each show
    bool rewarded = false;  // shown with skip and finish instead of close
};

struct SandboxConfig {
    // Unscaled seconds a full-screen ad stays up when no presenter is installed; <= 0 keeps it
    // until the runner closes it.
    double displaySeconds = 3;
    // Frequency cap of interstitials, in unscaled seconds, as a network's own settings hold it: an
    // interstitial (any non-rewarded full-screen ad, of any network) asked for within this time
    // of the last one shown is not ready. 0 = no cap. The shipped file sets one a minute.
    double interstitialCapSeconds = 0;

    SandboxFill aBanner;
    SandboxFill aInterstitial;
    SandboxFill aRewardedVideo;
    std::string aRewardType = "coins";
    double aRewardAmount = 10;  // >= 0

    SandboxFill bInterstitial;
    SandboxFill bRewardedVideo;
    bool bAutoCache = true;  // a shown ad is cached again at its location

    bool cSupported = true;
    double cLatencySeconds = 1;  // unscaled seconds to initialise and to refill after a show
    std::string cDefaultPlacement = "video";
    std::map<std::string, SandboxPlacement> cPlacements = {{"video", {true, false}},
                                                           {"rewardedVideo", {true, true}}};

    double pushLatencySeconds = 1;  // unscaled seconds to register and to answer a post
    bool pushRegistered = true;     // false: the device gets a user id but no push token
    std::string pushUserId = "00000000-0000-4000-8000-00000000d001";
    std::string pushToken = "sandbox-push-token-0001";

    // Every fill off, network C's placements not ready.
    static SandboxConfig nothingReady();
    // A missing file gives the defaults (one info line); a bad one nothingReady() (one warning).
    static SandboxConfig load(const std::string& path);
    // False with error set (and *this unchanged) when a known key has the wrong type or range.
    bool parse(std::string_view json, std::string& error);
};

}  // namespace eng
