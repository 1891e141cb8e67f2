#include <gtest/gtest.h>

#include "PlayRig.h"
#include "engine/services/sandbox/SandboxStage.h"

namespace game::test {
namespace {

struct Store : PlayRig {
    // A level under way with the controls shown.
    void play(int coins, bool video) {
        setVideoReady(video);
        setCoins(coins);
        start(1);
        pressOk();
        frame();
    }
    // Time runs out; with a video ready the store opens.
    void runOutOfTime() {
        MainScript::targetTime = 0;
        frame();
    }
    void expectClosedAndRunning() {
        EXPECT_FALSE(shown("Canvas/Store"));
        EXPECT_EQ(timeScale(), 1);
    }
};

TEST_F(Store, MoreTimeForCoinsAtAnEmptyClock) {
    play(200, true);
    runOutOfTime();
    ASSERT_TRUE(shown("Canvas/Store"));
    ASSERT_TRUE(button("Canvas/Store/MoreTime")->interactable());
    button("Canvas/Store/MoreTime")->click();
    EXPECT_EQ(coins(), 150);
    EXPECT_FLOAT_EQ(MainScript::targetTime, 30);
    EXPECT_FALSE(button("Canvas/Store/MoreTime")->interactable());
    expectClosedAndRunning();
    // The level goes on and the store does not come back.
    frames(30);
    EXPECT_FALSE(shown("Canvas/Store"));
    EXPECT_LT(MainScript::targetTime, 30);
    EXPECT_EQ(engine.activeScene().name(), "Play");
}

TEST_F(Store, FuelForCoinsRefillsAnEmptyGauge) {
    play(120, true);
    setFuel(0);
    frame();
    ASSERT_TRUE(shown("Canvas/Store"));
    ASSERT_TRUE(button("Canvas/Store/MoreFuel")->interactable());
    button("Canvas/Store/MoreFuel")->click();
    EXPECT_EQ(coins(), 70);
    EXPECT_FLOAT_EQ(fuel(), 0.3f);
    EXPECT_FALSE(button("Canvas/Store/MoreFuel")->interactable());
    expectClosedAndRunning();
    frames(10);
    EXPECT_FALSE(shown("Canvas/Store"));
    EXPECT_EQ(engine.activeScene().name(), "Play");
}

// A coin button left pressable from an earlier opening must not buy on credit: both ran out with
// 60 coins, more time took 50, and the fuel button is still pressable with 10 coins left.
TEST_F(Store, NoCoinPurchaseTakesTheBalanceBelowZero) {
    play(60, true);
    setFuel(0);
    runOutOfTime();
    ASSERT_TRUE(button("Canvas/Store/MoreTime")->interactable());
    ASSERT_TRUE(button("Canvas/Store/MoreFuel")->interactable());
    main().MoreTime();
    EXPECT_EQ(coins(), 10);
    frame();  // the fuel is still out: the store is back
    ASSERT_TRUE(shown("Canvas/Store"));
    ASSERT_TRUE(button("Canvas/Store/MoreFuel")->interactable());
    button("Canvas/Store/MoreFuel")->click();
    EXPECT_EQ(coins(), 10);
    EXPECT_FLOAT_EQ(fuel(), 0);
    EXPECT_FALSE(button("Canvas/Store/MoreFuel")->interactable());

    // The same for more time pressed straight from code with too few coins.
    MainScript::targetTime = 0;
    setCoins(20);
    main().MoreTime();
    EXPECT_EQ(coins(), 20);
    EXPECT_FLOAT_EQ(MainScript::targetTime, 0);
}

// A repair the balance cannot pay is refused and the store stays open for the video or the way
// out; a rod purchase without the coins changes nothing but closes the store.
TEST_F(Store, CoinRepairAndRodCheckTheBalance) {
    struct Row {
        void (MainScript::*purchase)();
        int coins;
        int after;
        bool closes;
    };
    const Row rows[] = {
        {&MainScript::RepairBoat, 80, 80, false}, {&MainScript::RepairBoat, 100, 0, true},
        {&MainScript::RepairBoat, 250, 150, true}, {&MainScript::BuyRod, 49, 49, true},
        {&MainScript::BuyRod, 50, 0, true},        {&MainScript::BuyRod, 75, 25, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.coins) + " coins");
        play(r.coins, false);
        // A rock strike: the store opens for the repair.
        main().Store();
        button("Canvas/Store/Repair")->setInteractable(true);
        ASSERT_EQ(timeScale(), 0);
        (main().*r.purchase)();
        EXPECT_EQ(coins(), r.after);
        if (r.closes) {
            expectClosedAndRunning();
        } else {
            EXPECT_TRUE(shown("Canvas/Store"));
            EXPECT_EQ(timeScale(), 0);
        }
        if (r.purchase == &MainScript::RepairBoat) {
            EXPECT_FALSE(button("Canvas/Store/Repair")->interactable());
        }
    }
}

// The store holds the clock, the fuel and the world until it closes, however long the player
// reads it; declining its offer loses the level for what opened it.
TEST_F(Store, TheStoreHoldsPlayAndDecliningItLosesTheLevel) {
    struct Row {
        const char* opened;
        bool clock, tank;
        int cause;
    };
    for (const Row& r : {Row{"by a rock", false, false, StaticVariables::kLostRock},
                         Row{"by the clock", true, false, StaticVariables::kLostTime},
                         Row{"by the tank", false, true, StaticVariables::kLostFuel}}) {
        SCOPED_TRACE(r.opened);
        play(0, true);
        if (r.clock) MainScript::targetTime = 0;
        if (r.tank) setFuel(0);
        main().Store();
        const float clock = MainScript::targetTime;
        const float tank = fuel();
        frames(120);
        ASSERT_TRUE(shown("Canvas/Store"));
        EXPECT_EQ(timeScale(), 0);
        EXPECT_FLOAT_EQ(MainScript::targetTime, clock);
        EXPECT_FLOAT_EQ(fuel(), tank);
        main().DeclineStore();
        EXPECT_FALSE(shown("Canvas/Store"));
        EXPECT_EQ(engine.prefs().getInt("TimesUp"), 2);
        EXPECT_EQ(StaticVariables::lossCause, r.cause);
        frames(static_cast<int>(MainScript::kLossMoment * 60) + 2);
        EXPECT_EQ(engine.activeScene().name(), "GameOver") << "no store reopens on the way out";
    }
}

TEST_F(Store, VideoPurchasesGrantTheirRewardEvenWithoutAVideo) {
    play(0, false);
    setFuel(0.1f);
    main().Store();
    main().BuyFuelWatchAd();
    EXPECT_FLOAT_EQ(fuel(), 0.4f);
    expectClosedAndRunning();

    MainScript::targetTime = 12;
    main().Store();
    main().MoreTimeWatchAdd();
    EXPECT_FLOAT_EQ(MainScript::targetTime, 42);
    expectClosedAndRunning();

    main().Store();
    button("Canvas/Store/Repair")->setInteractable(true);
    main().RepairBoatWacthAd();
    EXPECT_FALSE(button("Canvas/Store/Repair")->interactable());
    expectClosedAndRunning();
    EXPECT_EQ(coins(), 0);
}

struct StoreWithAds : Store {
    StoreWithAds() { withAdManager = true; }
    eng::SandboxStage& stage() { return *eng::Services::of(engine)->sandbox(); }
    // Lets the sandbox networks fill: real seconds pass while the game may be paused.
    void wait(float seconds) { frames(static_cast<int>(seconds * 60)); }
};

TEST_F(StoreWithAds, AVideoPurchaseAsksForTheRewardedVideoOnlyWhileOneIsReady) {
    start(1);
    pressOk();
    wait(2);  // network C initialises; its "rewardedVideo" placement is ready
    ASSERT_TRUE(eng::Services::of(engine)->networkC().isReady("rewardedVideo"));
    setFuel(0.5f);
    main().BuyFuelWatchAd();
    EXPECT_EQ(stage().shownCount("C", "rewardedVideo"), 1);
    EXPECT_FLOAT_EQ(fuel(), 0.8f);
    eng::LogCapture log;
    stage().endCurrent(eng::AdOutcome::Closed);  // closed early: skipped, and the fuel stays granted
    wait(0.2f);
    EXPECT_EQ(log.count("Ad skipped. Son, I am dissapointed in you"), 1);
    EXPECT_GT(fuel(), 0.79f);

    setVideoReady(false);
    main().MoreTimeWatchAdd();
    EXPECT_EQ(stage().shownCount("C", "rewardedVideo"), 1);
    EXPECT_EQ(stage().shownCount("B", "rewardedVideo"), 0);
}

// A full-screen ad takes the phone's screen: the game stands still behind it, clock and fuel
// included, and goes on where it was once the ad ends.
TEST_F(StoreWithAds, AFullScreenAdHoldsTheGameUntilItEnds) {
    start(1);
    pressOk();
    wait(2);  // network C initialises; its "rewardedVideo" placement is ready
    setFuel(0.5f);
    main().BuyFuelWatchAd();  // network C's rewarded video goes up
    ASSERT_TRUE(stage().onScreen());
    frame();
    const float clock = MainScript::targetTime;
    const float tank = fuel();
    const float played = main().TotalTime;
    wait(2);
    EXPECT_TRUE(engine.time().held());
    EXPECT_FLOAT_EQ(MainScript::targetTime, clock);
    EXPECT_FLOAT_EQ(fuel(), tank);
    EXPECT_FLOAT_EQ(main().TotalTime, played);
    stage().endCurrent(eng::AdOutcome::Finished);
    frame();
    EXPECT_FALSE(engine.time().held());
    wait(1);
    EXPECT_NEAR(MainScript::targetTime, clock - 1, 0.05);
    EXPECT_LT(fuel(), tank);
}

TEST_F(StoreWithAds, LeavingFromThePausePanelEndsThePause) {
    using Leave = void (MainScript::*)();
    for (const Leave leave : {&MainScript::HomeButton, &MainScript::nextlevel, &MainScript::Restart}) {
        play(0, false);
        main().PauseButton();
        wait(0.5f);
        ASSERT_EQ(timeScale(), 0);
        (main().*leave)();
        EXPECT_EQ(timeScale(), 1) << "the next scene starts unpaused";
    }
}

TEST_F(StoreWithAds, PauseFreezesBehindAnInterstitialAndResumeHidesTheBanner) {
    play(0, false);
    wait(2);  // network A's normal interstitial has loaded; network B holds no interstitial yet
    eng::LogCapture log;
    main().PauseButton();
    EXPECT_EQ(stage().shownCount("A", "interstitial"), 1);
    EXPECT_EQ(stage().shownCount("B", "interstitial"), 0);
    EXPECT_TRUE(shown("Canvas/Pause"));
    EXPECT_FALSE(shown("Canvas/Controls"));
    const float clock = MainScript::targetTime;
    wait(1);
    EXPECT_FLOAT_EQ(MainScript::targetTime, clock) << "the clock stands while the controls are hidden";
    EXPECT_EQ(timeScale(), 0) << "and the world with it";
    main().resume();
    EXPECT_EQ(log.count("aaa"), 1);
    EXPECT_FALSE(shown("Canvas/Pause"));
    EXPECT_TRUE(shown("Canvas/Controls"));
    EXPECT_EQ(timeScale(), 1);
    ASSERT_NE(AdManager::instance, nullptr);
    ASSERT_NE(AdManager::instance->bannerView(), nullptr);
    EXPECT_FALSE(AdManager::instance->bannerView()->onScreen());
}

}  // namespace
}  // namespace game::test
