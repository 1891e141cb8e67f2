#pragma once
// A panel of ad test buttons for testers: the in-house button opens the full-screen promotion
// panel through the ad manager; the others ask it for an interstitial, a rewarded video (no reward
// comes with it) and network B's interstitial.

#include "engine/core/Behaviour.h"

namespace game {

class AdManager;

class TestAd : public eng::Behaviour {
public:
    // Registers the designer fields and handlers under the type's scene name.
    static void describe(eng::TypeBuilder<TestAd>& type);

    void ShowInHouseAd();
    void ShowInter();
    void ShowReward();
    void ShowNetworkB();

private:
    // The run's ad manager, or null with one log line naming what was skipped.
    static AdManager* ads(const char* what);
};

}  // namespace game
