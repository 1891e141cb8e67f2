#include "game/GameTypes.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Registry.h"
#include "engine/render/Material.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/actors/ActorTypes.h"
#include "game/ads/AdManager.h"
#include "game/ads/AdNetworkBSetup.h"
#include "game/ads/TestAd.h"
#include "game/ads/VideoAdsButton.h"
#include "game/play/MainScript.h"
#include "game/play/RuntimeLevls.h"
#include "game/screens/AudioScript.h"
#include "game/screens/ScreenTypes.h"
#include "game/state/StaticVariables.h"

// Section index
//   1. Game state globals
//   2. Screens
//   3. Level play
//   4. Advertising

namespace game {

namespace {

// ---- 1. Game state globals ---------------------------------------------------------------------

void registerStateGlobals(eng::Registry& r) {
    using S = StaticVariables;
#define SEA_STATE_GLOBAL(field) r.addGlobal("StaticVariables." #field, &S::field)
    SEA_STATE_GLOBAL(isPessengerEntering);
    SEA_STATE_GLOBAL(isPessengerLeaving);
    SEA_STATE_GLOBAL(isHorseMoving);
    SEA_STATE_GLOBAL(LevelCounter);
    SEA_STATE_GLOBAL(GameSuccess);
    SEA_STATE_GLOBAL(LevelEnd);
    SEA_STATE_GLOBAL(isHorseAnimatingJumporRearUp);
    SEA_STATE_GLOBAL(MaxLevels);
    SEA_STATE_GLOBAL(ExitNow);
    SEA_STATE_GLOBAL(Score);
    SEA_STATE_GLOBAL(TargetPoint);
    SEA_STATE_GLOBAL(AnimalId);
    SEA_STATE_GLOBAL(Count);
    SEA_STATE_GLOBAL(healthbar);
    SEA_STATE_GLOBAL(mathclamp);
    SEA_STATE_GLOBAL(NoofAnimalsDied);
    SEA_STATE_GLOBAL(CheetahId);
    SEA_STATE_GLOBAL(isTouch);
    SEA_STATE_GLOBAL(isTouchScreen);
    SEA_STATE_GLOBAL(LionAttack);
    SEA_STATE_GLOBAL(soundsEnabled);
    SEA_STATE_GLOBAL(game_Pause);
    SEA_STATE_GLOBAL(CharacterCount);
    SEA_STATE_GLOBAL(Soldier);
    SEA_STATE_GLOBAL(Animals);
    SEA_STATE_GLOBAL(MenCount);
    SEA_STATE_GLOBAL(SoldierCount);
    SEA_STATE_GLOBAL(AnimalCount);
    SEA_STATE_GLOBAL(charactercount);
    SEA_STATE_GLOBAL(animalcount1);
    SEA_STATE_GLOBAL(soldierscount);
    SEA_STATE_GLOBAL(person);
    SEA_STATE_GLOBAL(person1);
    SEA_STATE_GLOBAL(NoSideRotate);
    SEA_STATE_GLOBAL(isStandAnimRunning);
    SEA_STATE_GLOBAL(PivotChange);
    SEA_STATE_GLOBAL(StartWalking);
    SEA_STATE_GLOBAL(SlowDown);
    SEA_STATE_GLOBAL(iscolliding);
    SEA_STATE_GLOBAL(parkingcounter);
    SEA_STATE_GLOBAL(runtimechildoffon);
    SEA_STATE_GLOBAL(countforlevel);
    SEA_STATE_GLOBAL(Parkingscounter);
    SEA_STATE_GLOBAL(isSwim);
    SEA_STATE_GLOBAL(coincount);
    SEA_STATE_GLOBAL(collisioncount);
    SEA_STATE_GLOBAL(selectedBus);
    SEA_STATE_GLOBAL(level1star);
    SEA_STATE_GLOBAL(level2star);
    SEA_STATE_GLOBAL(level3star);
    SEA_STATE_GLOBAL(level4star);
    SEA_STATE_GLOBAL(level5star);
    SEA_STATE_GLOBAL(level6star);
    SEA_STATE_GLOBAL(level7star);
    SEA_STATE_GLOBAL(level8star);
    SEA_STATE_GLOBAL(level9star);
    SEA_STATE_GLOBAL(level10star);
    SEA_STATE_GLOBAL(locks);
    SEA_STATE_GLOBAL(iscomplete);
#undef SEA_STATE_GLOBAL
    r.addGlobal("MainScript.targetTime", &MainScript::targetTime);
    r.addGlobal("MainScript.a", &MainScript::a);
}

// ---- 2. Screens --------------------------------------------------------------------------------

void registerScreens(eng::Registry& r) {
    r.add<AudioScript>("AudioScript")
        .field("bgMusic", &AudioScript::bgMusic)
        .field("buttonClick", &AudioScript::buttonClick)
        .field("horn", &AudioScript::horn)
        .field("Failed", &AudioScript::Failed)
        .field("Complete", &AudioScript::Complete)
        .handler("playButtonClickSound", &AudioScript::playButtonClickSound)
        .handler("playHornClickSound", &AudioScript::playHornClickSound)
        .handler("playFailSound", &AudioScript::playFailSound)
        .handler("playCompleteSound", &AudioScript::playCompleteSound)
        .handler("playMusic", &AudioScript::playMusic);
}

// ---- 3. Level play -----------------------------------------------------------------------------

void registerPlay(eng::Registry& r) {
    r.add<MainScript>("MainScript")
        .field("Positions", &MainScript::Positions)
        .field("Objectives", &MainScript::Objectives)
        .field("PauseScreen", &MainScript::PauseScreen)
        .field("Objective", &MainScript::Objective)
        .field("store", &MainScript::store)
        .field("Gameplaybuttons", &MainScript::Gameplaybuttons)
        .field("repairboatbutton", &MainScript::repairboatbutton)
        .field("morefuelbutton", &MainScript::morefuelbutton)
        .field("moretimebutton", &MainScript::moretimebutton)
        .field("TimeText", &MainScript::TimeText)
        .field("ObjText", &MainScript::ObjText)
        .field("BlackBg", &MainScript::BlackBg)
        .field("TotalEarning", &MainScript::TotalEarning)
        .field("star1", &MainScript::star1)
        .field("star2", &MainScript::star2)
        .field("star3", &MainScript::star3)
        .field("skyboxes", &MainScript::skyboxes)
        .field("rod", &MainScript::rod)
        .field("FishingRod", &MainScript::FishingRod)
        .field("FuelFilling", &MainScript::FuelFilling)
        .field("TotalTime", &MainScript::TotalTime)
        .field("Vehicles", &MainScript::Vehicles)
        .field("fishrodbutton", &MainScript::fishrodbutton)
        .field("collision", &MainScript::collision)
        .field("player", &MainScript::player)
        .field("levelcount", &MainScript::levelcount)
        .field("levelScore", &MainScript::levelScore)
        .handler("InitializeLevel", &MainScript::InitializeLevel)
        .handler("changeSky", &MainScript::changeSky)
        .handler("OkButton", &MainScript::OkButton)
        .handler("Restart", &MainScript::Restart)
        .handler("HomeButton", &MainScript::HomeButton)
        .handler("nextlevel", &MainScript::nextlevel)
        .handler("CameraChange", &MainScript::CameraChange)
        .handler("ObjectiveSuccessFun", &MainScript::ObjectiveSuccessFun)
        .handler("Calladd", &MainScript::Calladd)
        .handler("ObjectivefailFun", &MainScript::ObjectivefailFun)
        .handler("Store", &MainScript::Store)
        .handler("PauseButton", &MainScript::PauseButton)
        .handler("resume", &MainScript::resume)
        .handler("MoreTime", &MainScript::MoreTime)
        .handler("MoreTimeWatchAdd", &MainScript::MoreTimeWatchAdd)
        .handler("RepairBoat", &MainScript::RepairBoat)
        .handler("RepairBoatWacthAd", &MainScript::RepairBoatWacthAd)
        .handler("BuyRod", &MainScript::BuyRod)
        .handler("BuyRodWatchAd", &MainScript::BuyRodWatchAd)
        .handler("BuyFuel", &MainScript::BuyFuel)
        .handler("BuyFuelWatchAd", &MainScript::BuyFuelWatchAd);
    r.add<RuntimeLevls>("RuntimeLevls")
        .field("_mainscript", &RuntimeLevls::_mainscript)
        .field("LevelObject", &RuntimeLevls::LevelObject)
        .field("RunTimeChilds", &RuntimeLevls::RunTimeChilds);
}

// ---- 4. Advertising ----------------------------------------------------------------------------

void registerAds(eng::Registry& r) {
    r.add<AdNetworkBSetup>("AdNetworkBSetup");
    r.add<AdManager>("AdManager")
        .field("androidBanner", &AdManager::androidBanner)
        .field("androidInterstitial", &AdManager::androidInterstitial)
        .field("androidRewarded", &AdManager::androidRewarded)
        .field("appId", &AdManager::appId)
        .field("networkCAdID", &AdManager::networkCAdID)
        .handler("RequestBanner", &AdManager::RequestBanner)
        .handler("ShowBanner", &AdManager::ShowBanner)
        .handler("HideBanner", &AdManager::HideBanner)
        .handler("ShowNetworkBOnly", &AdManager::ShowNetworkBOnly)
        .handler("ShowNetworkAInterOnly", &AdManager::ShowNetworkAInterOnly)
        .handler("ShowNetworkBOrC", &AdManager::ShowNetworkBOrC)
        .handler("ShowNetworkCVideoAdOnly", &AdManager::ShowNetworkCVideoAdOnly)
        .handler("ShowRewardedAd", &AdManager::ShowRewardedAd)
        .handler("ShowInHouseAd", &AdManager::ShowInHouseAd);
    r.add<TestAd>("TestAd")
        .handler("ShowInHouseAd", &TestAd::ShowInHouseAd)
        .handler("ShowInter", &TestAd::ShowInter)
        .handler("ShowReward", &TestAd::ShowReward)
        .handler("ShowNetworkB", &TestAd::ShowNetworkB);
    r.add<VideoAdsButton>("VideoAdsButton")
        .field("gameId", &VideoAdsButton::gameId)
        .field("placementId", &VideoAdsButton::placementId);
}

}  // namespace

void registerGameTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    eng::Registry& r = eng::Registry::get();
    registerStateGlobals(r);
    registerScreens(r);
    registerPlay(r);
    registerAds(r);
    registerScreenTypes();
    registerActorTypes();
}

}  // namespace game
