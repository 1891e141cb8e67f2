#pragma once
// A panel of ad test buttons. Only the in-house button does something: it opens the full-screen
// promotion panel through the ad manager.

#include "engine/core/Behaviour.h"

namespace game {

class TestAd : public eng::Behaviour {
public:
    // Registers the designer fields and handlers under the type's scene name.
    static void describe(eng::TypeBuilder<TestAd>& type);

    void ShowInHouseAd();
    // Test buttons without an action of their own.
    void ShowInter() {}
    void ShowReward() {}
    void ShowNetworkB() {}
};

}  // namespace game
