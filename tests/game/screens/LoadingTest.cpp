// Splash and loading: the splash hands over to the loading scene, which leaves for the menu two
// seconds after the first frame that finds a connection and waits with its dialogue without one.

#include "ScreenRig.h"

namespace game::test {
namespace {

using ScreenFlow = ScreenRig;

TEST_F(ScreenFlow, SplashOpensTheLoadingSceneAfterItsTime) {
    open("Splash");
    seconds(2.9f);
    EXPECT_EQ(scene(), "Splash");
    seconds(0.2f);
    EXPECT_EQ(scene(), "Loading");
}

struct NetworkCase {
    const char* name;
    const char* atStart;     // reachability while the scene opens
    float switchAfter;       // seconds after the first frame; < 0: never
    const char* switchTo;
    float leavesAfter;       // seconds after the first frame the menu shows; < 0: it never does (in 8 s)
};

class LoadingNetwork : public ScreenRig, public ::testing::WithParamInterface<NetworkCase> {};

TEST_P(LoadingNetwork, LeavesTwoSecondsAfterTheFirstConnectedFrame) {
    const NetworkCase& c = GetParam();
    network(c.atStart);
    LogTap log;
    open("Loading");  // the first frame
    float t = kFrame;
    bool switched = false;
    float leftAt = -1;
    while (t < 8.0f && leftAt < 0) {
        if (!switched && c.switchAfter >= 0 && t >= c.switchAfter) {
            network(c.switchTo);
            switched = true;
        }
        frame();
        t += kFrame;
        if (scene() == "MainMenu") leftAt = t;
    }
    if (c.leavesAfter < 0) {
        EXPECT_EQ(scene(), "Loading");
        EXPECT_TRUE(shown("Canvas/NoInternet"));
        EXPECT_EQ(log.count("Error. Check internet connection!"), 1);  // once, not once a frame
    } else {
        EXPECT_NEAR(leftAt, c.leavesAfter, 2.5f * kFrame);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Reachability, LoadingNetwork,
    ::testing::Values(NetworkCase{"WifiFromTheStart", "wifi", -1, "", 2.0f + ScreenRig::kFrame},
                      NetworkCase{"CarrierFromTheStart", "carrier", -1, "", 2.0f + ScreenRig::kFrame},
                      NetworkCase{"DropsWithinTheTwoSeconds", "wifi", 0.5f, "off", 2.0f + ScreenRig::kFrame},
                      NetworkCase{"OfflineStays", "off", -1, "", -1},
                      NetworkCase{"ComesBackAfterFiveSeconds", "off", 5.0f, "wifi", 7.0f + ScreenRig::kFrame}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(ScreenFlow, DialogueComesAndGoesWithTheConnection) {
    network("off");
    open("Loading");
    seconds(0.6f);
    EXPECT_TRUE(shown("Canvas/NoInternet"));
    EXPECT_FLOAT_EQ(scaleX("Canvas/NoInternet"), 1.0f);  // popped open
    network("wifi");
    frame();
    EXPECT_FALSE(shown("Canvas/NoInternet"));
    EXPECT_EQ(scene(), "Loading");
}

TEST_F(ScreenFlow, PromotionPanelClosesAndItsLinkOpensTheOtherTitle) {
    open("Loading");
    ASSERT_TRUE(shown("Canvas/Promo"));
    press("Canvas/Promo/Get");
    ASSERT_FALSE(services().links().opened().empty());
    EXPECT_EQ(services().links().opened().back(), services().config().storeWebPrefix() + "com.example.seachase.rivers");
    press("Canvas/Promo/Close");
    EXPECT_FALSE(shown("Canvas/Promo"));
}

TEST_F(ScreenFlow, QuitInTheDialogueQuits) {
    network("off");
    open("Loading");
    press("Canvas/NoInternet/Quit");
    EXPECT_TRUE(engine.quitRequested());
}

}  // namespace
}  // namespace game::test
