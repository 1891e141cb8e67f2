// The game-over screen: the pay-out, the stars played in one by one, the unlock of the next level,
// the lost and failed panels, and its buttons.

#include "ScreenRig.h"
#include "game/screens/GameOverScript.h"

namespace game::test {
namespace {

// The order matters: index i holds star i + 1, so the entries from index `stars` upward are the
// ones a rating leaves hidden.
constexpr const char* kStars[] = {"Canvas/LevelSuccess/StarOne", "Canvas/LevelSuccess/StarTwo",
                                  "Canvas/LevelSuccess/StarThree"};

struct GameOverRig : ScreenRig {
    // Exactly one rating key ends up at 1 and the other two are cleared, so a rating from an
    // earlier round can't linger: stars = 2 writes 0, 1, 0. The balance is overwritten too, with 0
    // unless one is passed. Call it before open, as the tests here do.
    void won(int stars, int balance = 0) {
        setKey("LevelSuccess", 1);
        setKey("TimesUp", 0);
        setKey("ToatlEarning", balance);
        const char* keys[] = {"OneStars", "TwoStars", "ThreeStars"};
        for (int i = 0; i < 3; ++i) setKey(keys[i], i + 1 == stars ? 1 : 0);
    }
    // A star counts only when it is shown and its scale is above 0.99, so one still growing is
    // left out.
    int starsUp() {
        int n = 0;
        for (const char* s : kStars) n += shown(s) && scaleX(s) > 0.99f;
        return n;
    }
};

class PayOut : public GameOverRig, public ::testing::WithParamInterface<int> {};

TEST_P(PayOut, AWonLevelPaysFiveHundredHoweverManyStars) {
    // Starting from 120 rather than 0 tells adding from overwriting: 120 + 500 = 620.
    won(GetParam(), 120);
    open("GameOver");
    EXPECT_EQ(text("Canvas/LevelSuccess/Earning"), "$620");
    EXPECT_EQ(key("ToatlEarning"), 620);
    seconds(0.6f);
    EXPECT_FLOAT_EQ(scaleX("Canvas/LevelSuccess"), 1.0f);
    EXPECT_FLOAT_EQ(scaleX("Canvas/Timesup"), 0.0f);
    // The rating request comes once the stars have landed, not over the win.
    EXPECT_FALSE(shown("Canvas/RateUs"));
    seconds(GameOverScript::kRateUsDelay);
    EXPECT_TRUE(shown("Canvas/RateUs"));
}

INSTANTIATE_TEST_SUITE_P(Stars, PayOut, ::testing::Values(1, 2, 3), ::testing::PrintToStringParamName());

struct StarTimeline {
    int stars;
    int at[4];  // stars fully up at 0.9, 1.6, 2.6 and 3.6 s
};

class StarsPlayIn : public GameOverRig, public ::testing::WithParamInterface<StarTimeline> {};

TEST_P(StarsPlayIn, OneEverySecond) {
    won(GetParam().stars);
    open("GameOver");
    const float times[] = {0.9f, 1.6f, 2.6f, 3.6f};
    // One frame counts as already spent when open returns, so the first wait is 0.9 s less a
    // frame. Later waits are differences, such as 1.6 - 0.9 = 0.7 s.
    float t = kFrame;
    for (int i = 0; i < 4; ++i) {
        seconds(times[i] - t);
        t = times[i];
        EXPECT_EQ(starsUp(), GetParam().at[i]) << "at " << times[i] << " s";
    }
    // Stricter than starsUp, which would miss a star shown at a small scale. A rating of 1 checks
    // the second and third stars; a rating of 3 checks none.
    for (int s = GetParam().stars; s < 3; ++s) EXPECT_FALSE(shown(kStars[s]));
}

INSTANTIATE_TEST_SUITE_P(Ratings, StarsPlayIn,
                         ::testing::Values(StarTimeline{1, {0, 1, 1, 1}}, StarTimeline{2, {0, 1, 2, 2}},
                                           StarTimeline{3, {0, 1, 2, 3}}));

struct UnlockCase {
    int level;     // level just won
    int before;    // "UnlockedLevels" before
    int after;
};

class Unlock : public GameOverRig, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(Unlock, OnlyTheHighestOpenLevelOpensTheNext) {
    won(2);
    StaticVariables::LevelCounter = GetParam().level;
    setKey("UnlockedLevels", GetParam().before);
    open("GameOver");
    EXPECT_EQ(key("UnlockedLevels"), GetParam().after);
}

// Winning level 2 with 2 open gives 3, while replaying it with 3 open changes nothing. The last
// row shows that an old level doesn't pull the count back down from 5.
INSTANTIATE_TEST_SUITE_P(Levels, Unlock,
                         ::testing::Values(UnlockCase{2, 2, 3}, UnlockCase{2, 3, 3}, UnlockCase{3, 3, 4},
                                           UnlockCase{10, 10, 11}, UnlockCase{1, 5, 5}));

TEST_F(GameOverRig, WinningLevelTwoTwiceUnlocksOnce) {
    StaticVariables::LevelCounter = 2;
    setKey("UnlockedLevels", 2);
    for (int round = 0; round < 2; ++round) {
        // The running total is handed back in because the default balance would reset it to 0. Two
        // rounds from nothing then give 500 + 500 = 1000.
        won(3, key("ToatlEarning"));
        open("GameOver");
        press("Canvas/LevelSuccess/Next");
        frame();
        ASSERT_EQ(scene(), "LevelSelection");
    }
    EXPECT_EQ(key("UnlockedLevels"), 3);
    EXPECT_EQ(key("ToatlEarning"), 1000);
}

struct LossCase {
    int timesUp;
    const char* panel;
};

class Lost : public GameOverRig, public ::testing::WithParamInterface<LossCase> {};

TEST_P(Lost, NeitherPaysNorShowsStars) {
    setKey("LevelSuccess", 0);
    setKey("TimesUp", GetParam().timesUp);
    // A leftover three-star rating is set on purpose: the stars must stay down because the level
    // was lost, not because no rating was stored.
    setKey("ThreeStars", 1);
    setKey("ToatlEarning", 120);
    setKey("UnlockedLevels", 1);
    open("GameOver");
    // Longer than the 3.6 s in which a three-star win has all its stars up.
    seconds(4);
    EXPECT_FLOAT_EQ(scaleX(GetParam().panel), 1.0f);
    EXPECT_FLOAT_EQ(scaleX("Canvas/LevelSuccess"), 0.0f);
    EXPECT_EQ(starsUp(), 0);
    EXPECT_FALSE(shown("Canvas/RateUs"));
    EXPECT_EQ(key("ToatlEarning"), 120);
    EXPECT_EQ(key("UnlockedLevels"), 1);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, Lost,
                         ::testing::Values(LossCase{2, "Canvas/Timesup"}, LossCase{3, "Canvas/LevelFail"}));

TEST_F(GameOverRig, APausedClockHoldsTheStarsAndPanels) {
    won(3);
    engine.time().setTimeScale(0);
    open("GameOver");
    seconds(4);
    EXPECT_EQ(starsUp(), 0);
    EXPECT_FLOAT_EQ(scaleX("Canvas/LevelSuccess"), 0.0f);
    engine.time().setTimeScale(1);
    // Just past the 3.6 s mark, counted from the moment the clock runs again; the four paused
    // seconds add nothing.
    seconds(3.7f);
    EXPECT_EQ(starsUp(), 3);
    EXPECT_FLOAT_EQ(scaleX("Canvas/LevelSuccess"), 1.0f);
}

TEST_F(GameOverRig, ButtonsLeadOnAndRateUsCloses) {
    struct Row {
        const char* button;
        const char* scene;
    } rows[] = {{"Canvas/LevelSuccess/Next", "LevelSelection"}, {"Canvas/LevelSuccess/Home", "MainMenu"},
                {"Canvas/Timesup/Retry", "LevelSelection"}};
    for (const Row& r : rows) {
        won(1);
        open("GameOver");
        press(r.button);
        // Checked before the next frame, because by the end of that frame the new scene has taken
        // over.
        EXPECT_TRUE(shown("Canvas/Loading"));
        frame();
        EXPECT_EQ(scene(), r.scene) << r.button;
    }
    won(1);
    open("GameOver");
    seconds(GameOverScript::kRateUsDelay + 0.6f);
    press("Canvas/RateUs/Now");
    EXPECT_FALSE(shown("Canvas/RateUs"));
    // An assert rather than an expect, since back() on an empty list is undefined.
    ASSERT_FALSE(services().links().opened().empty());
    EXPECT_EQ(services().links().opened().back(), services().config().storeWebPrefix() + "com.example.seachase");
}

}  // namespace
}  // namespace game::test
