#include "game/ads/TestAd.h"

#include "engine/core/Log.h"
#include "game/ads/AdManager.h"

namespace game {

void TestAd::ShowInHouseAd() {
    if (!AdManager::instance) {
        eng::logWarning("TestAd: no ad manager in this run; in-house ad skipped");
        return;
    }
    AdManager::instance->ShowInHouseAd();
}

}  // namespace game
