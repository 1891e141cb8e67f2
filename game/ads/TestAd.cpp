#include "game/ads/TestAd.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "game/ads/AdManager.h"

namespace game {

void TestAd::ShowInHouseAd() {
    if (!AdManager::instance) {
        eng::logWarning("TestAd: no ad manager in this run; in-house ad skipped");
        return;
    }
    AdManager::instance->ShowInHouseAd();
}

void TestAd::describe(eng::TypeBuilder<TestAd>& type) {
    type.handler("ShowInHouseAd", &TestAd::ShowInHouseAd)
        .handler("ShowInter", &TestAd::ShowInter)
        .handler("ShowReward", &TestAd::ShowReward)
        .handler("ShowNetworkB", &TestAd::ShowNetworkB);
}

}  // namespace game
