// The second level menu: its own progress key, the locked notice and the build indices it opens.

#include "ScreenRig.h"

namespace game::test {
namespace {

using SecondMenu = ScreenRig;

TEST_F(SecondMenu, FirstStartOpensOnlyTheFirstRun) {
    open("SelectionMenu");
    // The test sets neither key, so the 1 in HasPlayed was written by opening the menu.
    EXPECT_EQ(key("HasPlayed"), 1);
    EXPECT_EQ(key("LevelIndex"), 0);
    EXPECT_FALSE(at("Canvas/Levels/Level1/Lock")->activeSelf());
    for (int n = 2; n <= 5; ++n) EXPECT_TRUE(at("Canvas/Levels/Level" + std::to_string(n) + "/Lock")->activeSelf()) << n;
}

TEST_F(SecondMenu, ALockedRunShowsItsNoticeForALittleWhile) {
    setKey("HasPlayed", 1);
    setKey("LevelIndex", 2);
    open("SelectionMenu");
    // The highest open level is LevelIndex + 1, so a stored 2 opens levels 1 to 3 and leaves 4 and
    // 5 locked.
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(at("Canvas/Levels/Level" + std::to_string(n) + "/Lock")->activeSelf(), n > 3) << n;
    press("Canvas/Levels/Level4");
    EXPECT_TRUE(shown("Canvas/LockedDialog"));
    EXPECT_TRUE(shown("Canvas/LoadingScreen"));
    // This is 81 frames after the press and the next wait adds 6, so the notice has to go between
    // frames 82 and 87, at about 1.4 s.
    seconds(1.35f);
    EXPECT_TRUE(shown("Canvas/LockedDialog"));
    seconds(0.1f);
    EXPECT_FALSE(shown("Canvas/LockedDialog"));
    EXPECT_TRUE(shown("Canvas/LoadingScreen"));  // the overlay stays as it was
    EXPECT_EQ(scene(), "SelectionMenu");
}

struct OpenCase {
    const char* press;
    const char* scene;  // what stands at the build index it opens
};

class SecondMenuOpens : public ScreenRig, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(SecondMenuOpens, OpensByBuildIndex) {
    setKey("HasPlayed", 1);
    // Puts all five levels past their locks, so each case tests only where its button leads.
    setKey("LevelIndex", 5);
    open("SelectionMenu");
    press(GetParam().press);
    frame();
    EXPECT_EQ(scene(), GetParam().scene);
    EXPECT_EQ(engine.activeScene().buildIndex(), engine.buildIndexOf(GetParam().scene));
}

INSTANTIATE_TEST_SUITE_P(Buttons, SecondMenuOpens,
                         ::testing::Values(OpenCase{"Canvas/Levels/Level1", "Level1"},
                                           OpenCase{"Canvas/Levels/Level3", "Level3"},
                                           OpenCase{"Canvas/Levels/Level5", "Level5"},
                                           OpenCase{"Canvas/FreeMode", "FreeMode"}));

TEST_F(SecondMenu, BuildIndicesMatchTheMenusArithmetic) {
    // Level1 stands at index 3 and Level5 at 7, behind the splash, loading and menu scenes.
    // Inserting or reordering scenes ahead of them in the build list breaks this sum, and with it
    // the menu that opens levels by index.
    for (int level = 1; level <= 5; ++level) EXPECT_EQ(engine.buildIndexOf("Level" + std::to_string(level)), level + 2);
    EXPECT_EQ(engine.buildIndexOf("FreeMode"), 9);
    EXPECT_EQ(engine.buildIndexOf("Splash"), 0);
    EXPECT_EQ(engine.buildIndexOf("Loading"), 1);
    EXPECT_EQ(engine.buildIndexOf("MainMenu"), 2);
}

TEST_F(SecondMenu, TheFreeModeLeadsBackToIt) {
    open("FreeMode");
    press("Canvas/Back");
    frame();
    EXPECT_EQ(scene(), "SelectionMenu");
}

}  // namespace
}  // namespace game::test
