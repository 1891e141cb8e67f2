/*
 * Forwards each test button to the run's ad manager through one shared lookup, so a press in a run
 * without a manager is logged and dropped.
 */
#include "game/ads/TestAd.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "game/ads/AdManager.h"

namespace game {

AdManager* TestAd::ads(const char* what) {
    // Looked up at every press rather than stored; callers must test the result for null.
    if (!AdManager::instance) eng::logWarning(std::string("TestAd: no ad manager in this run; ") + what + " skipped");
    return AdManager::instance;
}

void TestAd::ShowInHouseAd() {
    if (AdManager* a = ads("in-house ad")) a->ShowInHouseAd();
}

void TestAd::ShowInter() {
    // False picks the normal slot, not the video one.
    if (AdManager* a = ads("interstitial")) a->ShowInterstitial(false);
}

void TestAd::ShowReward() {
    if (AdManager* a = ads("rewarded video")) a->ShowRewardedAd();
}

void TestAd::ShowNetworkB() {
    if (AdManager* a = ads("network B interstitial")) a->ShowNetworkBOnly();
}

void TestAd::describe(eng::TypeBuilder<TestAd>& type) {
    type.handler("ShowInHouseAd", &TestAd::ShowInHouseAd)
        .handler("ShowInter", &TestAd::ShowInter)
        .handler("ShowReward", &TestAd::ShowReward)
        .handler("ShowNetworkB", &TestAd::ShowNetworkB);
}

}  // namespace game
