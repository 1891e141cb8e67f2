/*
 * Drives three simulated ad networks, A, B and C, through the one stage they share. The stage owns
 * the time, the queue of pending events and the single full-screen slot. A network's load or show
 * call queues its results, and later stage updates deliver them to the handlers. The tests
 * therefore call a network, advance an exact number of frames and compare the recorded event names
 * in order. A presenter can replace the timed display and decide for itself when an ad ends.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/services/sandbox/SandboxNetworkA.h"
#include "engine/services/sandbox/SandboxNetworkB.h"
#include "engine/services/sandbox/SandboxNetworkC.h"

namespace eng::test {
namespace {

// Short delays that are whole numbers of 1/8 s frames. Each braced entry gives whether an ad is
// available, the load latency, and the message used when none is. Network C's latency of 1 s is 8
// frames.
SandboxConfig quickConfig() {
    SandboxConfig c;
    c.displaySeconds = 2;
    c.aBanner = {true, 0.5, "No fill A"};
    c.aInterstitial = {true, 0.5, "No fill A"};
    c.aRewardedVideo = {true, 0.5, "No fill A"};
    c.bInterstitial = {true, 0.5, "No fill B"};
    c.bRewardedVideo = {true, 0.5, "No fill B"};
    c.cLatencySeconds = 1;
    return c;
}

AdRequest plainRequest() { return AdRequest::Builder().build(); }

struct Sandbox : ::testing::Test {
    SandboxStage stage{quickConfig()};
    double t = 0;
    std::vector<std::string> events;

    // Frames of 1/8 s keep the clock exact: latencies 0.5 s = 4 frames, display 2 s = 16.
    void frame(double dt = 0.125) {
        t += dt;
        // The stage takes the absolute time, not the step, so t must never go backwards within a
        // test.
        stage.update(t);
    }
    void frames(int n, double dt = 0.125) {
        for (int i = 0; i < n; ++i) frame(dt);
    }
    // The generic lambda accepts any arguments, so one helper fits events with different
    // signatures. It copies the name but captures the fixture by pointer.
    auto record(std::string name) {
        return [this, name](auto&&...) { events.push_back(name); };
    }
    // Events so far, then forgets them.
    std::vector<std::string> take() { return std::exchange(events, {}); }
};

using V = std::vector<std::string>;

// ---- Stage ----------------------------------------------------------------------------------

TEST_F(Sandbox, StageDeliversInLaterUpdatesInTimeThenQueueOrder) {
    // The due time of 0.3 s falls between frames. The updates at 0, 0.125 and 0.25 s must leave
    // the event waiting, and the one at 0.375 s delivers it, although it was queued first.
    stage.post(0.3, record("late"));
    stage.post(0, record("first"));
    // An event posted during a delivery must wait for the next update, even with no delay.
    // Otherwise an event that keeps posting itself could hold one update forever.
    stage.post(0, [this] {
        events.push_back("second");
        stage.post(0, record("queued while delivering"));
    });
    stage.update(t);  // the same instant, but a later frame than the posts
    EXPECT_EQ(take(), (V{"first", "second"}));
    frame(0.125);
    EXPECT_EQ(take(), (V{"queued while delivering"}));
    frame(0.125);
    EXPECT_TRUE(take().empty());
    frame(0.125);
    EXPECT_EQ(take(), (V{"late"}));
    EXPECT_EQ(stage.pendingEvents(), 0u);
}

// Ends nothing by itself: it keeps the completion callback so that the test chooses when and how
// the ad ends. Each new ad replaces the stored callback, so a test that needs an old one must copy
// it first.
struct FakePresenter : AdPresenter {
    std::vector<PresentedAd> presented;
    std::function<void(AdOutcome)> done;
    int dismissed = 0;
    void present(const PresentedAd& ad, std::function<void(AdOutcome)> d) override {
        presented.push_back(ad);
        done = std::move(d);
    }
    void dismiss() override { ++dismissed; }
};

// ---- Network A --------------------------------------------------------------------------------

TEST_F(Sandbox, BannerLoadsAfterLatencyAndCallsHandlersInAttachOrder) {
    SandboxNetworkA a(stage);
    a.initialize("sandbox-app");
    auto banner = a.createBanner("unit", AdSize::smartBanner(), AdPosition::Top);
    banner->loaded.attach(record("loaded 1"));
    int second = banner->loaded.attach(record("loaded 2"));
    banner->loaded.attach(record("loaded 3"));
    // attach returns the id that detach takes. Removing the middle handler must leave the other
    // two in their original order.
    banner->loaded.detach(second);
    banner->load(plainRequest());
    frames(3);
    EXPECT_TRUE(take().empty());
    EXPECT_FALSE(banner->onScreen());
    frame();
    EXPECT_EQ(take(), (V{"loaded 1", "loaded 3"}));
    EXPECT_TRUE(banner->onScreen());  // a loaded banner shows itself
    banner->hide();
    EXPECT_FALSE(banner->onScreen());
    banner->show();
    // One showing comes from the automatic display after loading and one from show() after hide().
    EXPECT_EQ(stage.shownCount("A", "banner"), 2);
}

TEST_F(Sandbox, LoadFailuresCarryTheNetworksMessage) {
    struct Case {
        const char* name;
        bool initialise;
        std::string unit;
        AdRequest request;
        bool fill;
        std::string message;
    } cases[] = {
        {"not initialised", false, "unit", plainRequest(), true, "Network A is not initialised"},
        {"no ad-unit id", true, "", plainRequest(), true, "Invalid ad unit id"},
        {"bad test device", true, "unit", AdRequest::Builder().addTestDevice("my-phone").build(), true,
         "Invalid request: test device \"my-phone\" is not a 32-digit hexadecimal id"},
        {"empty keyword", true, "unit", AdRequest::Builder().addKeyword("").build(), true, "Invalid request: empty keyword"},
        {"no fill", true, "unit", plainRequest(), false, "No fill A"},
    };
    for (const auto& c : cases) {
        // Each case gets its own stage and network, so initialisation and the fill setting cannot
        // leak from one row to the next.
        SandboxStage s(quickConfig());
        s.config().aInterstitial.fill = c.fill;
        SandboxNetworkA a(s);
        if (c.initialise) a.initialize("sandbox-app");
        auto ad = a.createInterstitial(c.unit);
        std::string got;
        ad->failedToLoad.attach([&](InterstitialAd&, const std::string& m) { got = m; });
        // Writes a text that no case expects, so an unexpected success also fails the comparison.
        ad->loaded.attach([&](InterstitialAd&) { got = "loaded"; });
        ad->load(c.request);
        // One jump to 1 s is enough: everything due by then is delivered, including a result with
        // the 0.5 s latency.
        s.update(1);
        EXPECT_EQ(got, c.message) << c.name;
        EXPECT_FALSE(ad->isLoaded()) << c.name;
    }
    // The request the game builds for every load is one the network takes.
    AdRequest full = AdRequest::Builder()
                         .addTestDevice(AdRequest::kEmulator)
                         .addTestDevice("5ab6c4166c60f7d54552702c1ebb13ad")
                         .addKeyword("game")
                         .tagForChildDirectedTreatment(false)
                         .addExtra("color_bg", "9B30FF")
                         .build();
    // An empty text from validate means that the request has no fault.
    EXPECT_EQ(full.validate(), "");
}

TEST_F(Sandbox, BannersLiveUntilDestroyedWhateverTheGameHolds) {
    SandboxNetworkA a(stage);
    a.initialize("sandbox-app");
    auto first = a.createBanner("unit", AdSize::banner(), AdPosition::Top);
    first->loaded.attach(record("first loaded"));
    first->load(plainRequest());
    // Dropping the handle does not end the banner. The network keeps it alive, so its pending load
    // still completes and calls the handler attached above. Only destroy() removes it.
    first.reset();  // replaced by the game, never destroyed
    auto second = a.createBanner("unit", AdSize::banner(), AdPosition::Top);
    second->loaded.attach(record("second loaded"));
    second->load(plainRequest());
    auto third = a.createBanner("unit", AdSize::banner(), AdPosition::Bottom);
    third->loaded.attach(record("third loaded"));
    third->load(plainRequest());
    // Destroying a banner during its load also cancels the load: its handler stays silent and it
    // no longer counts below.
    third->destroy();
    frames(6);
    EXPECT_EQ(take(), (V{"first loaded", "second loaded"}));
    EXPECT_EQ(a.bannerCount(), 2u);
}

TEST_F(Sandbox, BannerTapOpensLeavesAndComesBack) {
    SandboxNetworkA a(stage);
    a.initialize("sandbox-app");
    // With no banner on screen there is nothing to tap, and the call says so.
    EXPECT_FALSE(a.tapBanner());
    auto banner = a.createBanner("unit", AdSize::banner(), AdPosition::Bottom);
    banner->opening.attach(record("opening"));
    banner->leftApplication.attach(record("left"));
    banner->closed.attach(record("closed"));
    banner->load(plainRequest());
    // Six frames are 0.75 s, past the 0.5 s latency. The banner is on screen by then and can be
    // tapped.
    frames(6);
    ASSERT_TRUE(a.tapBanner());
    frame();
    EXPECT_EQ(take(), (V{"opening", "left"}));
    frame();
    EXPECT_EQ(take(), (V{"closed"}));
}

TEST_F(Sandbox, InterstitialShowsOnceAndClosesAfterTheDisplayTime) {
    SandboxNetworkA a(stage);
    a.initialize("sandbox-app");
    auto ad = a.createInterstitial("unit");
    ad->show();  // not loaded: nothing
    frame();
    EXPECT_FALSE(stage.onScreen());
    ad->loaded.attach(record("loaded"));
    ad->opening.attach(record("opening"));
    ad->leftApplication.attach(record("left"));
    ad->closed.attach(record("closed"));
    ad->load(plainRequest());
    frames(5);
    EXPECT_EQ(take(), (V{"loaded"}));
    ASSERT_TRUE(ad->isLoaded());

    ad->show();
    // The ad is spent by the call itself, not when it closes, so a second show() needs a new load.
    EXPECT_FALSE(ad->isLoaded());
    const PresentedAd* up = stage.current();
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(up->kind, "interstitial");
    EXPECT_TRUE(take().empty());  // nothing in the frame of the call
    frame();
    EXPECT_EQ(take(), (V{"opening"}));
    ad->show();  // spent
    // With the frame above this is 15 frames, or 1.875 s of the 2 s display time. The 16th frame
    // takes the ad down, and the closed event follows one frame later because it is queued during
    // that update.
    frames(14);
    EXPECT_TRUE(stage.onScreen());
    frame();  // 2 s on screen
    EXPECT_FALSE(stage.onScreen());
    EXPECT_TRUE(take().empty());
    frame();
    EXPECT_EQ(take(), (V{"closed"}));
    // Neither the show before loading nor the one after the ad was spent adds to the count.
    EXPECT_EQ(stage.shownCount("A", "interstitial"), 1);

    ad->load(plainRequest());
    frames(5);
    ad->show();
    // The ad is shown and ended between two updates, so its opening and closing events arrive
    // together in the next one, still in order. The Clicked outcome adds "left" before "closed".
    stage.endCurrent(AdOutcome::Clicked);
    frame();
    EXPECT_EQ(take(), (V{"loaded", "opening", "left", "closed"}));
}

TEST_F(Sandbox, RewardBasedVideoRewardsOnlyWhenFinished) {
    SandboxNetworkA a(stage);
    a.initialize("sandbox-app");
    RewardBasedVideoAd& video = a.rewardBasedVideo();
    // The network has a single rewarded video object, so handlers attached once serve every load
    // in the loop below.
    EXPECT_EQ(&video, &a.rewardBasedVideo());
    video.opening.attach(record("opening"));
    video.started.attach(record("started"));
    video.closed.attach(record("closed"));
    video.rewarded.attach([this](RewardBasedVideoAd&, const AdReward& r) {
        events.push_back("rewarded " + r.type + " " + std::to_string(static_cast<int>(r.amount)));
    });
    // All three endings open, start and close the video, but only Finished pays the reward, and it
    // does so before the closed event.
    for (AdOutcome outcome : {AdOutcome::Finished, AdOutcome::Skipped, AdOutcome::Closed}) {
        video.load(plainRequest(), "rewarded-unit");
        frames(5);
        ASSERT_TRUE(video.isLoaded());
        video.show();
        frame();
        stage.endCurrent(outcome);
        frame();
    }
    EXPECT_EQ(take(), (V{"opening", "started", "rewarded coins 10", "closed",  //
                         "opening", "started", "closed",                       //
                         "opening", "started", "closed"}));
}

TEST_F(Sandbox, PresenterDecidesHowAnAdEndsAndIsDismissedFromOutside) {
    FakePresenter presenter;
    stage.setPresenter(&presenter);
    SandboxNetworkC c(stage);
    c.initialize("1000001");
    // 1.25 s, past network C's one-second initialisation.
    frames(10);
    std::vector<ShowResult> results;
    ShowOptions options{[&](ShowResult r) { results.push_back(r); }};

    c.show("rewardedVideo", options);
    ASSERT_EQ(presenter.presented.size(), 1u);
    EXPECT_EQ(presenter.presented[0].network, "C");
    EXPECT_TRUE(presenter.presented[0].rewarded);
    // 6.25 s is over three times the configured display time, which applies only when no presenter
    // is set.
    frames(50);  // a presenter's ad has no display time: it stays
    EXPECT_TRUE(c.isShowing());
    presenter.done(AdOutcome::Skipped);
    presenter.done(AdOutcome::Finished);  // a second call is ignored
    frame();
    // The first outcome wins and is reported once, in the update after the presenter's call.
    EXPECT_EQ(results, (std::vector<ShowResult>{ShowResult::Skipped}));

    frames(10);
    c.show("video", options);
    EXPECT_FALSE(presenter.presented.back().rewarded);
    // A copy of this ad's own callback, to be called after the stage has already ended the ad.
    auto lateDone = presenter.done;
    stage.endCurrent(AdOutcome::Closed);  // the runner closes it
    EXPECT_EQ(presenter.dismissed, 1);
    lateDone(AdOutcome::Skipped);  // after dismissal: ignored
    frame();
    // For this ad without a reward, Closed is reported as Finished. The late Skipped adds no third
    // result.
    EXPECT_EQ(results, (std::vector<ShowResult>{ShowResult::Skipped, ShowResult::Finished}));
}

TEST_F(Sandbox, OneFullScreenAdAtATime) {
    SandboxNetworkA a(stage);
    SandboxNetworkC c(stage);
    a.initialize("sandbox-app");
    c.initialize("1000001");
    auto ad = a.createInterstitial("unit");
    ad->load(plainRequest());
    // 1.25 s covers both networks: A's load takes 0.5 s and C's initialisation takes 1 s.
    frames(10);
    ad->show();
    std::vector<ShowResult> results;
    // Network A holds the full-screen slot, so this call is refused through its callback in the
    // next frame, and A's ad stays up.
    c.show("video", ShowOptions{[&](ShowResult r) { results.push_back(r); }});
    frame();
    EXPECT_EQ(results, (std::vector<ShowResult>{ShowResult::Failed}));
    EXPECT_TRUE(c.isReady("video"));  // not spent by the refused show
    const PresentedAd* up = stage.current();
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(up->network, "A");
}

// ---- Network B --------------------------------------------------------------------------------

TEST_F(Sandbox, NetworkBDoesNothingBeforeItIsStarted) {
    LogCapture log;
    SandboxNetworkB b(stage);
    // Calls go through the AdNetworkB interface, while b gives access to the sandbox's own
    // controls, such as setReady.
    AdNetworkB& net = b;
    net.cacheInterstitial();
    frames(10);
    EXPECT_FALSE(net.hasInterstitial());
    EXPECT_EQ(log.count("Ad network B: interstitial cache request before the network was started"), 1);
    // An empty first argument leaves the network not started, even though a signature is given.
    net.start("", "sig");
    EXPECT_FALSE(net.started());
}

TEST_F(Sandbox, NetworkBCachesShowsAndCachesAgain) {
    SandboxNetworkB b(stage);
    AdNetworkB& net = b;
    net.start("sandbox-b", "sig");
    net.cached.attach([this](AdKindB, const std::string& loc) { events.push_back("cached " + loc); });
    net.displayed.attach(record("displayed"));
    net.dismissed.attach(record("dismissed"));
    net.rewardCompleted.attach(record("reward"));

    net.cacheRewardedVideo();
    // The second request joins the first, which is why the events below contain only one "cached
    // Default".
    net.cacheRewardedVideo();  // already under way: one cache
    frames(3);
    EXPECT_FALSE(net.hasRewardedVideo());
    frame();
    EXPECT_TRUE(net.hasRewardedVideo());
    // Ads are cached per location. A call without a location uses "Default", so another name finds
    // nothing.
    EXPECT_FALSE(net.hasRewardedVideo("Level End"));
    EXPECT_FALSE(net.hasInterstitial());
    net.showRewardedVideo();
    EXPECT_FALSE(net.hasRewardedVideo());
    frame();
    stage.endCurrent(AdOutcome::Finished);
    frame();
    EXPECT_EQ(take(), (V{"cached Default", "displayed", "reward", "dismissed"}));
    // The dismissed ad is replaced without a request, and five frames cover the 0.5 s latency.
    frames(5);
    EXPECT_TRUE(net.hasRewardedVideo());  // cached again by itself
    EXPECT_EQ(take(), (V{"cached Default"}));

    // Changed while the network is running, and respected from the next dismissal: ten frames pass
    // below without a new cache. Skipped also leaves out the reward event.
    stage.config().bAutoCache = false;
    net.showRewardedVideo();
    frame();
    stage.endCurrent(AdOutcome::Skipped);
    frames(10);
    EXPECT_EQ(take(), (V{"displayed", "dismissed"}));
    EXPECT_FALSE(net.hasRewardedVideo());
    EXPECT_EQ(stage.shownCount("B", "rewardedVideo"), 2);
}

TEST_F(Sandbox, NetworkBReadinessSwitchOverridesACacheUnderWay) {
    SandboxNetworkB b(stage);
    AdNetworkB& net = b;
    net.start("sandbox-b", "sig");
    std::string failure;
    net.failedToLoad.attach([&](AdKindB, const std::string&, const std::string& m) { failure = m; });
    net.cacheInterstitial();
    // The switch wins over the load already under way, so its completion must not make the ad
    // ready again.
    b.setReady(AdKindB::Interstitial, "Default", false);
    frames(10);
    EXPECT_FALSE(net.hasInterstitial());
    // A new request now fails with the no-fill message although the configuration says that ads
    // are available. The switch decides, not the configuration.
    net.cacheInterstitial();
    frames(10);
    EXPECT_EQ(failure, "No fill B");
    b.setReady(AdKindB::Interstitial, "Default", true);
    EXPECT_TRUE(net.hasInterstitial());  // at once
}

// ---- Network C --------------------------------------------------------------------------------

TEST_F(Sandbox, NetworkCInitialisesOnceAndOnlyWithANumericGameId) {
    LogCapture log;
    {
        // A separate stage, so that switching support off does not affect the rest of the test.
        // Even a valid id does not initialise the network there after 5 s.
        SandboxStage unsupported(quickConfig());
        unsupported.config().cSupported = false;
        SandboxNetworkC c(unsupported);
        c.initialize("1000001");
        unsupported.update(5);
        EXPECT_FALSE(c.isInitialized());
        EXPECT_FALSE(c.isReady("rewardedVideo"));
    }
    SandboxNetworkC c(stage);
    c.initialize("10a01");
    frames(20);
    EXPECT_FALSE(c.isInitialized());
    EXPECT_EQ(log.count("Ad network C: game id \"10a01\" is not a number; not initialised"), 1);

    c.initialize("1000001");
    frames(5);
    // The wait still counts from the first call: 5 + 2 frames are not enough and the 8th completes
    // the second. A restarted wait would need 13 frames.
    c.initialize("2000002");  // under way: not repeated
    frames(2);
    EXPECT_FALSE(c.isReady());
    frame();
    EXPECT_TRUE(c.isInitialized());
    EXPECT_TRUE(c.isReady());
    EXPECT_TRUE(c.isReady("rewardedVideo"));
    EXPECT_FALSE(c.isReady("noSuchPlacement"));
    c.initialize("1000001");
    // Every call on this object counts, including the refused id, the one made during
    // initialisation and the one after it. That last call queues no event.
    EXPECT_EQ(c.initializeCalls(), 4);
    EXPECT_EQ(stage.pendingEvents(), 0u);
}

TEST_F(Sandbox, NetworkCShowReportsItsResultLaterAndRefills) {
    SandboxNetworkC c(stage);
    std::vector<ShowResult> results;
    ShowOptions options{[&](ShowResult r) { results.push_back(r); }};
    // A show that cannot start is still answered with Failed, but in the next frame and not inside
    // the call.
    c.show("rewardedVideo", options);  // before initialisation
    EXPECT_TRUE(results.empty());
    frame();
    EXPECT_EQ(results, (std::vector<ShowResult>{ShowResult::Failed}));

    c.initialize("1000001");
    frames(10);
    c.show("rewardedVideo", options);
    EXPECT_FALSE(c.isReady("rewardedVideo"));
    EXPECT_TRUE(c.isShowing());
    // Sixteen frames are the full 2 s display time. The ad leaves the screen in this update and
    // its result follows in the next.
    frames(16);  // displayed 2 s with no presenter
    EXPECT_FALSE(c.isShowing());
    frame();
    EXPECT_EQ(results.back(), ShowResult::Finished);
    // The refill counts from the end of the show, not from the result. The frame before these and
    // the six here make seven, or 0.875 s, and the next frame completes the second.
    frames(6);
    EXPECT_FALSE(c.isReady("rewardedVideo"));
    frame();
    EXPECT_TRUE(c.isReady("rewardedVideo"));  // refilled 1 s after the show ended

    c.setReady("rewardedVideo", false);
    EXPECT_FALSE(c.isReady("rewardedVideo"));
    c.show("rewardedVideo", options);
    frame();
    EXPECT_EQ(results.back(), ShowResult::Failed);
    c.show();  // default placement, no callback
    const PresentedAd* up = stage.current();
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(up->kind, "video");
    EXPECT_EQ(stage.shownCount("C", "video"), 1);
    // Three shows of this placement were asked for, but the one before initialisation and the one
    // switched to not ready failed. Only ads that reached the screen count.
    EXPECT_EQ(stage.shownCount("C", "rewardedVideo"), 1);
}

}  // namespace
}  // namespace eng::test
