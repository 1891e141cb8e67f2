/*
 * Runs the ad manager in a headless engine against sandbox ad networks and checks which ad reaches
 * the screen, what is logged and what is loaded again. A case builds an AdRig, may tune the
 * sandbox before a scene is loaded, then lets startAndSettle bring up the first scene's manager
 * and its ads. After that it calls a show method, reads the sandbox stage, ends the ad with a
 * chosen outcome and runs more frames before it reads the log. The manager is reached through a
 * static instance, so rigs follow one another and do not overlap, and freshRun is called at both
 * ends of a rig's life.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "PlayRig.h"
#include "engine/services/sandbox/SandboxNetworkA.h"
#include "engine/services/sandbox/SandboxStage.h"

namespace game::test {
namespace {

// An engine whose first scene holds the ad manager (with the ids of the build) and whose second
// scene holds another one, as a later scene of the game would.
struct AdRig {
    // As a member it outlives the destructor's body, so the closing freshRun runs while the engine
    // still exists.
    eng::Engine engine{headlessConfig()};

    explicit AdRig(const std::function<void(eng::SandboxConfig&)>& tune = {}) {
        freshRun();
        installGameSystems(engine);
        // The ad manager's own order of networks is under test here, not the shipped frequency cap.
        stage().config().interstitialCapSeconds = 0;
        // Calling an empty std::function throws, hence the test. The callback runs once the
        // services exist and before a scene loads, so the manager's first requests already meet
        // the tuned fills. It also comes after the cap is set to 0, so a case may choose a cap of
        // its own.
        if (tune) tune(stage().config());
        for (const char* name : {"First", "Second"})
            engine.addToBuildList({name, "", [](eng::Engine& e) { addManager(e); }});
    }
    ~AdRig() { freshRun(); }

    // Builds the content of either scene. It reads the ids from the engine's services, so
    // installGameSystems must have run before a scene is loaded. The object gets no parent and is
    // therefore a root, which the count of managers further down relies on.
    static void addManager(eng::Engine& e) {
        eng::SceneObject* o = e.createObject("AdManager");
        o->add<AdNetworkBSetup>();
        auto* m = o->add<AdManager>();
        const eng::ServiceConfig& ids = eng::Services::of(e)->config();
        m->androidBanner = ids.networkABannerUnit();
        m->androidInterstitial = ids.networkAInterstitialUnit();
        m->androidRewarded = ids.networkARewardedUnit();
        m->networkCAdID = ids.networkCGameId();
    }

    eng::Services& services() { return *eng::Services::of(engine); }
    eng::SandboxStage& stage() { return *services().sandbox(); }
    // Valid only once a scene with a manager has been loaded, as the static instance is
    // dereferenced without a test.
    AdManager& ads() { return *AdManager::instance; }
    // Real seconds at 60 frames a second.
    void wait(float seconds) {
        // The frame count is truncated: 0.1 s gives 6 frames, 1.5 s gives 90, and anything shorter
        // than a sixtieth of a second gives none.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) engine.frame(1.0f / 60);
    }
    // The manager up, its banners and interstitial loaded and network C initialised.
    void startAndSettle() {
        EXPECT_TRUE(engine.loadSceneNow("First"));
        wait(2);
    }
    // Joins network and kind, as in "A interstitial", the form the expected values of the tables
    // use; "none" stands for an empty stage.
    std::string onScreen() {
        const eng::PresentedAd* ad = stage().current();
        return ad ? ad->network + " " + ad->kind : "none";
    }
};

TEST(AdManager, TheFirstManagerSurvivesSceneLoadsAndASecondOneIsDestroyed) {
    AdRig rig;
    // The capture opens before the scene loads, because the lines counted first are written while
    // the manager comes up.
    eng::LogCapture log;
    rig.startAndSettle();
    AdManager* first = AdManager::instance;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(&first->object().scene(), &rig.engine.persistentScene());
    EXPECT_EQ(log.count("HandleAdLoaded event received."), 2) << "the creation banner and the first-frame one";
    EXPECT_EQ(log.count("HandleInterstitialLoaded event received."), 1);

    // Empties the capture, so the zero counts below speak of the second scene alone.
    eng::Log::get().clearCapture();
    ASSERT_TRUE(rig.engine.loadSceneNow("Second"));
    rig.wait(3);
    EXPECT_EQ(AdManager::instance, first);
    // A second manager could sit in the new scene or have moved to the persistent one, so the
    // roots of both are counted.
    int managers = 0;
    for (const auto& root : rig.engine.persistentScene().roots()) managers += root->get<AdManager>() ? 1 : 0;
    for (const auto& root : rig.engine.activeScene().roots()) managers += root->get<AdManager>() ? 1 : 0;
    EXPECT_EQ(managers, 1);
    // What the second one had requested before it went answers nobody, and puts nothing on screen.
    EXPECT_EQ(log.count("HandleAdLoaded event received."), 0);
    EXPECT_EQ(log.count("HandleInterstitialLoaded event received."), 0);
    // Equals the two banners the first manager loaded, so none requested by the second is left
    // over.
    EXPECT_EQ(rig.services().sandboxA()->bannerCount(), 2u);
    // The survivor still serves.
    first->ShowBanner();
    EXPECT_TRUE(first->bannerView()->onScreen());
}

TEST(AdManager, RequestsCarryTheTestDevicesKeywordTagAndColour) {
    AdRig rig;
    rig.startAndSettle();
    eng::AdRequest r = rig.ads().createAdRequest();
    EXPECT_EQ(r.testDevices(), (std::vector<std::string>{"SIMULATOR", rig.services().config().networkATestDevice()}));
    EXPECT_EQ(r.keywords(), std::vector<std::string>{"game"});
    // An optional that holds false is not the same as an empty one: the request has to carry the
    // tag with the value false, not leave it out.
    EXPECT_EQ(r.childDirected(), std::optional<bool>(false));
    EXPECT_EQ(r.extras(), (std::map<std::string, std::string>{{"color_bg", "9B30FF"}}));
    EXPECT_EQ(r.validate(), "");
}

TEST(AdManager, EveryShowTriesTheNetworksInItsOwnOrder) {
    // Each value stands for one show method of the manager; the switch below makes the call.
    enum Op { BOnly, BOrC, CVideo, AInter, Rewarded, GeneralVideoSlot };
    struct Row {
        const char* what;
        Op op;
        bool bInterstitial;  // network B has an interstitial at its default location
        bool aLoaded;        // network A's normal interstitial loaded
        bool cDefault;       // network C's default placement ready
        bool cRewarded;      // network C's "rewardedVideo" ready
        bool bRewarded;      // network B has a rewarded video
        const char* shown;
    };
    // Each row leaves the later networks ready where it can, so that the result proves the order
    // and not mere availability. In "else A's interstitial" only B's interstitial is missing while
    // C's default is ready, and "A interstitial" is expected, which puts A ahead of C. In "B or C:
    // never A" the same state must give "C video".
    const Row rows[] = {
        {"B first", BOnly, true, true, true, true, true, "B interstitial"},
        {"else A's interstitial", BOnly, false, true, true, true, true, "A interstitial"},
        {"else C's default", BOnly, false, false, true, true, true, "C video"},
        {"nothing ready", BOnly, false, false, false, false, false, "none"},
        {"B or C: B", BOrC, true, true, true, true, true, "B interstitial"},
        {"B or C: never A", BOrC, false, true, true, true, true, "C video"},
        {"C video first", CVideo, true, true, true, true, true, "C video"},
        {"else the general interstitial", CVideo, true, true, false, true, true, "A interstitial"},
        {"A only", AInter, true, true, true, true, true, "A interstitial"},
        {"A only: no fallback", AInter, true, false, true, true, true, "none"},
        {"rewarded: C", Rewarded, true, true, true, true, true, "C rewardedVideo"},
        {"rewarded: else B", Rewarded, true, true, true, false, true, "B rewardedVideo"},
        {"rewarded: nothing", Rewarded, false, false, false, false, false, "none"},
        {"empty video slot goes to C", GeneralVideoSlot, true, true, true, true, true, "C video"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // A new rig for each row, so that no ad loaded or shown by one row is there for the next.
        // The fills are set here because the manager sends its requests as the scene comes up.
        AdRig rig([&](eng::SandboxConfig& c) {
            c.aInterstitial.fill = r.aLoaded;
            c.cPlacements["video"].ready = r.cDefault;
            c.cPlacements["rewardedVideo"].ready = r.cRewarded;
            c.bRewardedVideo.fill = r.bRewarded;
        });
        rig.startAndSettle();
        // Without this call network B has no interstitial at its default location after settling,
        // which is the state the rows with false need.
        if (r.bInterstitial) rig.services().sandboxB()->setReady(eng::AdKindB::Interstitial, "Default", true);
        AdManager& m = rig.ads();
        switch (r.op) {
            case BOnly: m.ShowNetworkBOnly(); break;
            case BOrC: m.ShowNetworkBOrC(); break;
            case CVideo: m.ShowNetworkCVideoAdOnly(); break;
            case AInter: m.ShowNetworkAInterOnly(false); break;
            case Rewarded: m.ShowRewardedAd(); break;
            // True asks for the video slot. Network A's normal interstitial is loaded in this row,
            // yet C's video is expected, so an empty video slot must not fall back on the normal
            // one.
            case GeneralVideoSlot: EXPECT_TRUE(m.ShowInterstitial(true)); break;
        }
        EXPECT_EQ(rig.onScreen(), r.shown);
    }
}

TEST(AdManager, FallbacksRefillForNextTime) {
    // Network B's interstitial is asked for after a fallback, so the next pause finds it.
    AdRig rig;
    rig.startAndSettle();
    eng::AdNetworkB& b = rig.services().networkB();
    // Were B ready at this point, the show below would use it and no fallback would take place.
    ASSERT_FALSE(b.hasInterstitial("Default"));
    rig.ads().ShowNetworkBOnly();
    EXPECT_EQ(rig.onScreen(), "A interstitial");
    rig.wait(4);
    EXPECT_TRUE(b.hasInterstitial("Default"));

    // Network C is initialised again when its video was not ready (the network ignores repeats).
    auto* c = rig.services().sandboxC();
    c->setReady("video", false);
    // Network C was already initialised during start-up, so the call is measured against this
    // baseline and not against zero.
    const int before = c->initializeCalls();
    rig.ads().ShowNetworkCVideoAdOnly();
    EXPECT_EQ(c->initializeCalls(), before + 1);
}

TEST(AdManager, ClosingAnInterstitialRefillsTheNormalSlot) {
    AdRig rig;
    rig.startAndSettle();
    eng::LogCapture log;
    // Kept for comparison: the refill has to put another ad object into the slot, not load the
    // spent one again.
    const auto spent = rig.ads().normalInterstitial();
    rig.ads().ShowNetworkAInterOnly(false);
    ASSERT_EQ(rig.onScreen(), "A interstitial");
    rig.stage().endCurrent(eng::AdOutcome::Closed);
    // Twelve frames are enough for the events and the new slot object; whether that object has
    // loaded is asked only after another 90 frames.
    rig.wait(0.2f);
    EXPECT_EQ(log.count("HandleInterstitialOpened event received"), 1);
    EXPECT_EQ(log.count("HandleInterstitialClosing event received"), 1);
    EXPECT_EQ(log.count("HandleInterstitialClosed event received"), 1);
    EXPECT_NE(rig.ads().normalInterstitial(), spent);
    // Closing the normal interstitial must not fill the video slot as a side effect.
    EXPECT_EQ(rig.ads().videoInterstitial(), nullptr);
    rig.wait(1.5f);
    EXPECT_TRUE(rig.ads().normalInterstitial()->isLoaded());
}

TEST(AdManager, AFailedInterstitialIsNeverRequestedAgain) {
    AdRig rig([](eng::SandboxConfig& c) { c.aInterstitial.fill = false; c.aInterstitial.failureMessage = "No fill"; });
    eng::LogCapture log;
    rig.startAndSettle();
    EXPECT_EQ(log.count("HandleInterstitialFailedToLoad event received with message: No fill"), 1);
    // From here a new request would be filled, so an empty stage after three more seconds shows
    // that the manager made none.
    rig.stage().config().aInterstitial.fill = true;
    rig.wait(3);
    rig.ads().ShowNetworkAInterOnly(false);
    EXPECT_EQ(rig.onScreen(), "none");
    // The general call goes on to network C where the A-only call above stopped, although both
    // find the same unloaded slot.
    rig.ads().ShowInterstitial(false);
    EXPECT_EQ(rig.onScreen(), "C video");
}

TEST(AdManager, BannerLogLinesAndVisibility) {
    AdRig rig;
    eng::LogCapture log;
    rig.startAndSettle();
    AdManager& m = rig.ads();
    // The banner held is hidden once loaded and shows only when asked.
    ASSERT_NE(m.bannerView(), nullptr);
    EXPECT_FALSE(m.bannerView()->onScreen());
    m.ShowBanner();
    EXPECT_TRUE(m.bannerView()->onScreen());
    // Tapped while the banner is on screen. One tap has to produce the opened, left-application,
    // closing and closed lines once each.
    ASSERT_TRUE(rig.services().sandboxA()->tapBanner());
    rig.wait(0.1f);
    EXPECT_EQ(log.count("HandleAdOpened event received"), 1);
    EXPECT_EQ(log.count("HandleAdLeftApplication event received"), 1);
    EXPECT_EQ(log.count("HandleAdClosing event received"), 1);
    EXPECT_EQ(log.count("HandleAdClosed event received"), 1);
    m.HideBanner();
    EXPECT_FALSE(m.bannerView()->onScreen());
}

TEST(AdManager, AFailedBannerLogsTheNetworksMessage) {
    AdRig rig([](eng::SandboxConfig& c) { c.aBanner.fill = false; c.aBanner.failureMessage = "No fill A"; });
    eng::LogCapture log;
    rig.startAndSettle();
    // One line for the creation banner and one for the first-frame banner; a retry within the two
    // seconds would raise the count.
    EXPECT_EQ(log.count("HandleFailedToReceiveAd event received with message: No fill A"), 2);
}

TEST(AdManager, RewardedVideoOutcomesAreLoggedAndChangeNothing) {
    const std::pair<eng::AdOutcome, const char*> rows[] = {
        {eng::AdOutcome::Finished, "Ad Finished. Rewarding player..."},
        {eng::AdOutcome::Skipped, "Ad skipped. Son, I am dissapointed in you"},
    };
    for (const auto& [outcome, line] : rows) {
        AdRig rig;
        rig.startAndSettle();
        // A known balance: a reward paid out in coins would move it away from 40, whatever the log
        // line says.
        rig.engine.prefs().setInt("ToatlEarning", 40);
        eng::LogCapture log;
        rig.ads().ShowRewardedAd();
        ASSERT_EQ(rig.onScreen(), "C rewardedVideo");
        rig.stage().endCurrent(outcome);
        rig.wait(0.1f);
        EXPECT_EQ(log.count(line), 1);
        EXPECT_EQ(rig.engine.prefs().getInt("ToatlEarning"), 40);
    }
    // Something else on screen: network C cannot show, and says so.
    AdRig rig;
    rig.startAndSettle();
    // Occupies the stage first, which makes network C's show fail and take the third outcome.
    rig.ads().ShowNetworkAInterOnly(false);
    eng::LogCapture log;
    rig.ads().ShowRewardedAd();
    rig.wait(0.1f);
    EXPECT_EQ(log.count("I swear this has never happened to me before"), 1);
}

TEST(AdManager, NetworkARewardIsLoggedAndRaisedToSubscribers) {
    AdRig rig;
    rig.startAndSettle();
    int raised = 0;
    // The subscriber list is static and the lambda refers to a local of this case, so the id is
    // kept and the subscription removed before the case ends.
    const int id = AdManager::subscribeRewardedVideoAdCompleted([&] { ++raised; });
    eng::LogCapture log;
    eng::RewardBasedVideoAd* video = rig.ads().rewardBasedVideo();
    ASSERT_NE(video, nullptr);
    ASSERT_TRUE(video->isLoaded());
    // Shown directly on the ad object, because ShowRewardedAd tries network C and then B and would
    // not reach this one.
    video->show();
    rig.stage().endCurrent(eng::AdOutcome::Finished);
    rig.wait(0.1f);
    EXPECT_EQ(log.count("User rewarded with: 10 coins"), 1);
    EXPECT_EQ(raised, 1);
    AdManager::unsubscribeRewardedVideoAdCompleted(id);
}

TEST(AdManager, InHouseAdOpensTheLastChildOfTheCanvas) {
    AdRig rig;
    rig.startAndSettle();
    {
        eng::LogCapture log;
        rig.ads().ShowInHouseAd();
        EXPECT_EQ(log.count("AdManager: no object tagged \"Canvas\"", true), 1);
    }
    // Named "UI" but tagged "Canvas", so the lookup can succeed only by tag.
    eng::SceneObject* canvas = rig.engine.createObject("UI");
    canvas->setTag("Canvas");
    eng::SceneObject* first = rig.engine.createObject("Menu", canvas);
    eng::SceneObject* promo = rig.engine.createObject("Promotion", canvas);
    // Both children start inactive, so the one that the manager opens can be told from the one it
    // leaves alone.
    first->setActive(false);
    promo->setActive(false);
    rig.ads().ShowInHouseAd();
    EXPECT_TRUE(promo->activeSelf());
    EXPECT_FALSE(first->activeSelf());
}

}  // namespace
}  // namespace game::test
