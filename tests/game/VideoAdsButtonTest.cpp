/*
 * Checks that a watch-video button is pressable exactly while at least one of two sandbox ad
 * networks, B or C, has a rewarded video ready. The fixture sets both networks to have no video
 * and starts B; a test then adds the button object, switches readiness by hand and runs a frame so
 * that the button can follow. The panel test differs: it reads the button straight after
 * reopening, with no frame between.
 */
#include <gtest/gtest.h>

#include "PlayRig.h"
#include "game/ads/VideoAdsButton.h"

namespace game::test {
namespace {

struct VideoButton : ::testing::Test {
    eng::Engine engine{headlessConfig()};
    eng::Button* button = nullptr;

    // Whether C is supported has to come in as an argument, because the configuration is written
    // here, before a test body runs.
    explicit VideoButton(bool cSupported = true) {
        freshRun();
        installGameSystems(engine);
        eng::SandboxConfig& c = stage().config();
        c.cSupported = cSupported;
        c.cPlacements["rewardedVideo"].ready = false;
        c.bRewardedVideo.fill = false;
        eng::Services& s = *eng::Services::of(engine);
        s.networkB().start(s.config().networkBAppId(), s.config().networkBSignature());
    }
    ~VideoButton() override { freshRun(); }

    eng::SandboxStage& stage() { return *eng::Services::of(engine)->sandbox(); }
    // Without a button the member stays null, so such a test must not read it.
    void addButton(bool withButton) {
        eng::SceneObject* o = engine.createObject("WatchVideo");
        if (withButton) button = o->add<eng::Button>();
        o->add<VideoAdsButton>();
    }
    void wait(float seconds) {
        // The cast drops any part frame: 0.5 s runs 30 frames, 2 s runs 120.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) engine.frame(1.0f / 60);
    }
};

TEST_F(VideoButton, PressableOnlyWhileEitherNetworkHasAVideo) {
    addButton(true);
    wait(2);  // network C initialised, with nothing ready
    ASSERT_TRUE(eng::Services::of(engine)->networkC().isInitialized());
    EXPECT_FALSE(button->interactable());

    eng::Services::of(engine)->sandboxC()->setReady("rewardedVideo", true);
    engine.frame(1.0f / 60);
    EXPECT_TRUE(button->interactable());

    // C's video goes first, so the button turning pressable again can only come from B.
    eng::Services::of(engine)->sandboxC()->setReady("rewardedVideo", false);
    engine.frame(1.0f / 60);
    EXPECT_FALSE(button->interactable());
    eng::Services::of(engine)->sandboxB()->setReady(eng::AdKindB::RewardedVideo, "Default", true);
    engine.frame(1.0f / 60);
    EXPECT_TRUE(button->interactable());
}

struct VideoButtonWithoutC : VideoButton {
    VideoButtonWithoutC() : VideoButton(false) {}
};

TEST_F(VideoButtonWithoutC, FollowsNetworkBAloneWhereCIsNotSupported) {
    addButton(true);
    wait(2);
    EXPECT_FALSE(eng::Services::of(engine)->networkC().isInitialized());
    EXPECT_FALSE(button->interactable());
    eng::Services::of(engine)->sandboxB()->setReady(eng::AdKindB::RewardedVideo, "Default", true);
    engine.frame(1.0f / 60);
    EXPECT_TRUE(button->interactable());
}

// A panel that opens shows its video button as things stand, not as they stood when it last
// closed: the next frame's press comes before the button's next frame moment.
TEST_F(VideoButton, APanelOpeningShowsTheButtonAsItStandsAtOnce) {
    eng::SceneObject* panel = engine.createObject("Store");
    addButton(true);
    // As a child of the panel, the button goes inactive with it.
    engine.findPath("WatchVideo")->setParent(panel);
    wait(2);
    eng::Services::of(engine)->sandboxB()->setReady(eng::AdKindB::RewardedVideo, "Default", true);
    engine.frame(1.0f / 60);
    ASSERT_TRUE(button->interactable());
    panel->setActive(false);
    eng::Services::of(engine)->sandboxB()->setReady(eng::AdKindB::RewardedVideo, "Default", false);
    // This frame passes with the panel closed, so B's lost video is not yet reflected in the
    // button when the panel reopens.
    engine.frame(1.0f / 60);
    panel->setActive(true);
    EXPECT_FALSE(button->isInteractable);
}

TEST_F(VideoButton, AnObjectWithoutAButtonIsLeftAlone) {
    addButton(false);
    eng::Services::of(engine)->sandboxB()->setReady(eng::AdKindB::RewardedVideo, "Default", true);
    wait(0.5f);
    SUCCEED() << "no button, no change and no failure";
}

}  // namespace
}  // namespace game::test
