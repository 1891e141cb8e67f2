// Level selection: locks from the stored unlock count, the watch-a-video unlock, paging, stars of
// the levels played in this run, and a level button's way into the play scene.

#include "ScreenRig.h"
#include "engine/anim/Animator.h"

namespace game::test {
namespace {

std::string levelPath(int n) { return "Canvas/Page" + std::to_string(n <= 5 ? 1 : 2) + "/Level" + std::to_string(n); }

struct UnlockCase {
    int stored;    // "UnlockedLevels" before the screen opens
    int afterwards;  // ... once it has opened
    int open;      // level buttons open
};

class LevelLocks : public ScreenRig, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(LevelLocks, FirstLevelsOpenTheRestStayShut) {
    const UnlockCase& c = GetParam();
    setKey("UnlockedLevels", c.stored);
    open("LevelSelection");
    EXPECT_EQ(key("UnlockedLevels"), c.afterwards);
    for (int n = 1; n <= 10; ++n) {
        const bool open = n <= c.open;
        EXPECT_EQ(at(levelPath(n) + "/Lock")->activeSelf(), !open) << "level " << n;
        EXPECT_EQ(at(levelPath(n))->get<eng::Button>()->enabled(), open) << "level " << n;
    }
}

INSTANTIATE_TEST_SUITE_P(Counts, LevelLocks,
                         ::testing::Values(UnlockCase{0, 1, 1}, UnlockCase{1, 1, 1}, UnlockCase{4, 4, 4},
                                           UnlockCase{10, 10, 10}, UnlockCase{12, 12, 10}));

using LevelSelectionScreen = ScreenRig;

TEST_F(LevelSelectionScreen, AnUnlockWhileOpenOpensTheNextButton) {
    open("LevelSelection");
    EXPECT_FALSE(at(levelPath(2))->get<eng::Button>()->enabled());
    setKey("UnlockedLevels", 2);
    frame();
    EXPECT_TRUE(at(levelPath(2))->get<eng::Button>()->enabled());
    EXPECT_FALSE(at(levelPath(2) + "/Lock")->activeSelf());
}

TEST_F(LevelSelectionScreen, WatchAVideoIsPressableOnlyWithAVideoAndUnlocksWhateverItsEnd) {
    rewardedVideo(false);
    open("LevelSelection");
    frame();
    EXPECT_FALSE(pressable("Canvas/WatchAd"));
    EXPECT_FALSE(at("Canvas/WatchAd")->get<eng::Animator>()->enabled());
    at("Canvas/WatchAd")->get<eng::Button>()->click();  // refused: not pressable
    EXPECT_EQ(key("UnlockedLevels"), 1);

    rewardedVideo(true);
    frame();
    ASSERT_TRUE(pressable("Canvas/WatchAd"));
    EXPECT_TRUE(at("Canvas/WatchAd")->get<eng::Animator>()->enabled());
    press("Canvas/WatchAd");
    EXPECT_EQ(key("UnlockedLevels"), 2);  // at once, before the video has even ended
    frame();
    EXPECT_TRUE(at(levelPath(2))->get<eng::Button>()->enabled());
}

TEST_F(LevelSelectionScreen, PagingSwapsThePagesAndTheirButtons) {
    open("LevelSelection");
    EXPECT_TRUE(shown("Canvas/Page1"));
    EXPECT_FALSE(shown("Canvas/Left"));
    press("Canvas/Right");
    EXPECT_FALSE(shown("Canvas/Page1"));
    EXPECT_TRUE(shown("Canvas/Page2"));
    EXPECT_FALSE(shown("Canvas/Right"));
    EXPECT_TRUE(shown("Canvas/Left"));
    press("Canvas/Left");
    EXPECT_TRUE(shown("Canvas/Page1"));
    EXPECT_FALSE(shown("Canvas/Page2"));
    EXPECT_TRUE(shown("Canvas/Right"));
    EXPECT_FALSE(shown("Canvas/Left"));
}

// Each level shows the best rating kept for it on the device, not the latest rating of whatever
// level was played last: level 5 was played in this run and lost, level 7 won on an earlier day.
TEST_F(LevelSelectionScreen, EachLevelShowsItsBestRatingKeptOnTheDevice) {
    setKey("ThreeStars", 1);  // the latest rating
    setKey("BestStars1", 2);
    setKey("BestStars4", 1);
    setKey("BestStars7", 3);
    StaticVariables::level1star = 1;
    StaticVariables::level5star = 1;
    LogTap log;
    open("LevelSelection");
    const int best[] = {0, 2, 0, 0, 1, 0, 0, 3, 0, 0, 0};
    for (int n = 1; n <= 10; ++n)
        for (int s = 1; s <= 3; ++s)
            EXPECT_EQ(at(levelPath(n) + "/Stars/Star" + std::to_string(s))->activeSelf(), s <= best[n])
                << "level " << n << " star " << s;
    EXPECT_EQ(log.count("level1star"), 1);
    EXPECT_EQ(log.count("3"), 1);
}

TEST_F(LevelSelectionScreen, ALevelButtonStoresItsNumberAndOpensThePlayScene) {
    setKey("UnlockedLevels", 3);
    open("LevelSelection");
    press(levelPath(3));
    EXPECT_EQ(StaticVariables::LevelCounter, 3);
    EXPECT_TRUE(shown("Canvas/LoadingImg"));
    frame();
    EXPECT_EQ(scene(), "Play");
}

TEST_F(LevelSelectionScreen, BackGoesToTheMenu) {
    open("LevelSelection");
    press("Canvas/Back");
    frame();
    EXPECT_EQ(scene(), "MainMenu");
}

}  // namespace
}  // namespace game::test
