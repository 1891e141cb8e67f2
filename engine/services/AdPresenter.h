#pragma once
// Draws the sandbox networks' full-screen test ads. The window layer implements it: a full-screen
// panel naming the network and the ad, with a close button, or for a rewarded ad a skip and a
// finish button. Without a presenter (headless runs) an ad ends by itself after the sandbox's
// display time, or when the runner closes it.

#include <functional>
#include <string>

namespace eng {

// How the viewer ended a full-screen ad.
enum class AdOutcome {
    Closed,    // closed it (a rewarded ad closed early counts as skipped)
    Skipped,   // skipped a video
    Finished,  // watched it to its end
    Clicked,   // tapped it, left the game for its page and came back
};

const char* adOutcomeName(AdOutcome outcome);

struct PresentedAd {
    std::string network;  // "A", "B" or "C"
    std::string kind;     // "interstitial", "rewardedVideo", or network C's placement name
    bool rewarded = false;  // offer skip and finish instead of close
};

class AdPresenter {
public:
    virtual ~AdPresenter() = default;
    // A full-screen ad starts. Draw it until the viewer acts, then call done once, in this or a
    // later frame. Only one ad is presented at a time.
    virtual void present(const PresentedAd& ad, std::function<void(AdOutcome)> done) = 0;
    // The ad was ended from outside (runner command, shut-down): stop drawing it. A later call of
    // its done is ignored.
    virtual void dismiss() = 0;
};

}  // namespace eng
