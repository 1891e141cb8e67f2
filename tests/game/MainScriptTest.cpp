/*
 * Plays levels through the rig's play scene and checks the level script: set-up, clock and fuel,
 * losing, the store, the screen buttons and the star rating. A case sets preferences and static
 * variables first, because start brings the level up from them, and calls pressOk to close the
 * objective panel and let clock and fuel run. It then forces a state, such as an empty clock, runs
 * a frame and reads the outcome from texts, visible objects and stored preferences. Static values
 * and preferences carry over from one start to the next inside a case, which several loops depend
 * on or set anew.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PlayRig.h"
#include "game/play/LevelTable.h"
#include "game/play/RuntimeLevls.h"

namespace game::test {
namespace {

using Level = PlayRig;

TEST_F(Level, EachLevelSetsUpItsClockPoseObjectiveAndPlayedFlag) {
    struct Row {
        int level;
        const char* clock;
        float seconds;
    };
    // The text is the seconds in minutes and seconds: 130 is 2 × 60 + 10, so "02:10", and 140
    // gives "02:20".
    const Row rows[] = {
        {1, "02:10", 130}, {2, "02:10", 130}, {3, "02:10", 130}, {4, "02:20", 140}, {5, "02:20", 140},
        {6, "02:20", 140}, {7, "02:20", 140}, {8, "02:20", 140}, {9, "02:20", 140}, {10, "02:20", 140},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("level " + std::to_string(r.level));
        start(r.level);
        EXPECT_EQ(text("Canvas/Time"), r.clock);
        EXPECT_FLOAT_EQ(MainScript::targetTime, r.seconds);
        EXPECT_FLOAT_EQ(MainScript::a, r.seconds);
        EXPECT_EQ(text("Canvas/Objective/ObjText"), LevelTable::kObjective);
        EXPECT_EQ(*StaticVariables::levelPlayedFlag(r.level), 1);
        EXPECT_EQ(StaticVariables::collisioncount, r.level == 1 ? 0 : 2);
        // Exactly one of the ten objectives may show, so the one from the previous pass must be
        // hidden too.
        for (int i = 1; i <= 10; ++i)
            EXPECT_EQ(shown("Levels/Level" + std::to_string(i)), i == r.level) << "objective of level " << i;
        const eng::Transform& boat = at("Boat")->transform();
        const eng::Transform& pose = at("Starts/Start" + std::to_string(r.level))->transform();
        // The boat has to stand where the level's own start marker stands, in position and in
        // rotation.
        EXPECT_TRUE(eng::approxEqual(boat.position(), pose.position()));
        EXPECT_LT(eng::angleBetween(boat.rotation(), pose.rotation()), 0.01f);
    }
    // Played flags pile up over a run; nothing clears them.
    for (int level = 1; level <= 10; ++level) EXPECT_EQ(*StaticVariables::levelPlayedFlag(level), 1);
}

TEST_F(Level, ALevelOutsideTheTableKeepsTheClockAndTextItHad) {
    // 77 is a time that no level in the table sets, so finding it after the start proves that
    // level 11 wrote neither value.
    MainScript::targetTime = 77;
    MainScript::a = 77;
    eng::LogCapture log;
    start(11);
    EXPECT_FLOAT_EQ(MainScript::targetTime, 77);
    EXPECT_FLOAT_EQ(MainScript::a, 77);
    EXPECT_EQ(text("Canvas/Objective/ObjText"), "");
    EXPECT_EQ(StaticVariables::collisioncount, 0);
    for (int i = 1; i <= 10; ++i) EXPECT_FALSE(shown("Levels/Level" + std::to_string(i)));
    EXPECT_EQ(log.count("no start pose or player for level 11", true), 1);
}

TEST_F(Level, FirstFrameClearsResultsShowsTheObjectiveAndFreezesTheControls) {
    // Leftovers of an earlier level: 2 is what a loss stores under TimesUp. The first frame must
    // reset both keys, so they are set before the start.
    engine.prefs().setInt("TimesUp", 2);
    engine.prefs().setInt("LevelSuccess", 1);
    eng::LogCapture log;
    start(3);
    EXPECT_EQ(engine.prefs().getInt("TimesUp"), 0);
    EXPECT_EQ(engine.prefs().getInt("LevelSuccess"), 0);
    EXPECT_TRUE(shown("Canvas/Objective"));
    EXPECT_FALSE(shown("Canvas/Controls"));
    EXPECT_TRUE(StaticVariables::ExitNow);
    EXPECT_EQ(log.count("aaaaaaaaaaaaaaa"), 1);
    EXPECT_EQ(log.count("1 skybox"), 1);
    // The objective step's freeze lasts only until the same frame's time-scale rule: the world
    // goes on behind the panel, the clock and the fuel wait, the screen fades in from black.
    EXPECT_EQ(timeScale(), 1);
    // More than three seconds, long enough for the fade to finish and for a running clock to show:
    // it would have dropped from 130 to below 127.
    frames(200);
    EXPECT_NEAR(at("Canvas/BlackBg")->get<eng::UiImage>()->alpha(), 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(MainScript::targetTime, 130);
    EXPECT_FLOAT_EQ(fuel(), 1);
    EXPECT_EQ(log.count("aaaaaaaaaaaaaaa"), 1);

    pressOk();
    EXPECT_FALSE(shown("Canvas/Objective"));
    EXPECT_TRUE(shown("Canvas/Controls"));
    frames(30);  // half a second: 25 physics steps of 0.02 s
    // Thirty frames take 0.5 s off 130. The tolerance is a little under two frames.
    EXPECT_NEAR(MainScript::targetTime, 129.5, 0.03);
    // 25 steps of 0.0001 leave 0.9975 of the tank; the tolerance allows for one physics step more
    // or less.
    EXPECT_NEAR(fuel(), 1 - 25 * 0.0001f, 0.00015f);
    // About 129.5 s is shown as 2 minutes and 9 seconds, because the fraction is cut off and not
    // rounded.
    EXPECT_EQ(text("Canvas/Time"), "02:09");
}

TEST_F(Level, ControlsAndMoodFollowTheSteeringKeysAndVehicleChoice) {
    engine.prefs().setInt("Steering", 1);
    engine.prefs().setInt("Tilt", 2);
    // Preferences and vehicle choice are set ahead of the start, during which the script logs the
    // steering and shows the matching variant.
    StaticVariables::selectedBus = 2;
    eng::LogCapture log;
    start(6);
    EXPECT_EQ(log.count("steering"), 1);
    EXPECT_EQ(log.count("tilt"), 1);
    EXPECT_EQ(log.count("1 skybox"), 0);  // only levels 1 to 5 say so
    EXPECT_FALSE(shown("Boat/VariantOne"));
    EXPECT_TRUE(shown("Boat/VariantTwo"));
}

// The first frame that finds the clock or the tank empty with no video stores the loss at once;
// the play scene shows why for a moment, frozen, and the game-over screen follows.
TEST_F(Level, AnEmptyClockOrTankWithoutAVideoLosesTheLevelForThatCause) {
    struct Row {
        const char* what;
        bool clock;
        int cause;
    };
    for (const Row& r : {Row{"clock", true, StaticVariables::kLostTime}, Row{"tank", false, StaticVariables::kLostFuel}}) {
        SCOPED_TRACE(r.what);
        // With a video ready an empty clock would open the store instead, as the next case shows.
        setVideoReady(false);
        start(2);
        pressOk();
        // One ordinary frame after the panel closes, so that the capture and the emptied clock or
        // tank meet a level already in play.
        frame();
        eng::LogCapture log;
        if (r.clock) MainScript::targetTime = 0;
        else setFuel(0);
        frame();
        EXPECT_EQ(engine.prefs().getInt("TimesUp"), 2);
        EXPECT_EQ(log.count("timeeesssssssssssssssssssssssssssssssssssuppp"), 1);
        EXPECT_EQ(StaticVariables::lossCause, r.cause);
        EXPECT_TRUE(main().levelEnding());
        EXPECT_EQ(timeScale(), 0);
        EXPECT_FALSE(shown("Canvas/Controls"));
        // Stops five frames short of the moment's end, and the ten frames below carry it five
        // past, so the scene change is pinned from both sides. The time scale is 0 throughout, so
        // the moment cannot be counted in scaled time.
        frames(static_cast<int>(MainScript::kLossMoment * 60) - 5);
        EXPECT_EQ(engine.activeScene().name(), "Play");
        EXPECT_EQ(log.count("timeeesssssssssssssssssssssssssssssssssssuppp"), 1) << "the loss is taken once";
        frames(10);
        EXPECT_EQ(engine.activeScene().name(), "GameOver");
        EXPECT_EQ(timeScale(), 1);
        EXPECT_EQ(StaticVariables::lossCause, r.cause) << "carried to the game-over screen";
    }
}

TEST_F(Level, OutOfTimeWithAVideoOpensTheStoreAndCoinsAboveFiftyUnlockMoreTime) {
    // The limit itself is not enough: 50 coins leave the button locked and 51 unlock it.
    const std::pair<int, bool> cases[] = {{50, false}, {51, true}};
    for (const auto& [balance, pressable] : cases) {
        SCOPED_TRACE(std::to_string(balance) + " coins");
        setVideoReady(true);
        setCoins(balance);
        start(4);
        pressOk();
        frame();
        MainScript::targetTime = 0;
        frame();
        EXPECT_TRUE(shown("Canvas/Store"));
        EXPECT_EQ(timeScale(), 0);
        EXPECT_EQ(button("Canvas/Store/MoreTime")->interactable(), pressable);
        EXPECT_FALSE(button("Canvas/Store/MoreFuel")->interactable()) << "the fuel is not out";
        // While the store is open no loss is stored, so the level can still go on.
        EXPECT_EQ(engine.prefs().getInt("TimesUp"), 0);
        EXPECT_EQ(text("Canvas/Coins"), "$" + std::to_string(balance));
        // It stays open, frozen, frame after frame.
        frames(30);
        EXPECT_TRUE(shown("Canvas/Store"));
        EXPECT_EQ(timeScale(), 0);
        EXPECT_EQ(engine.activeScene().name(), "Play");
    }
}

TEST_F(Level, CameraButtonCountsViewsAndARestartClearsThem) {
    start(5);
    auto& m = main();
    for (int i = 0; i < 4; ++i) m.CameraChange();
    EXPECT_EQ(StaticVariables::PivotChange, 4);
    // A value other than the 1 expected after the restart, so that the reset can be seen.
    StaticVariables::parkingcounter = 3;
    m.Restart();
    frame();  // the reload takes effect after this frame
    frame();  // and the new scene's first frame runs
    EXPECT_EQ(StaticVariables::PivotChange, 0);
    EXPECT_EQ(StaticVariables::parkingcounter, 1);
    // The level number survives the restart, so the same level comes up again with its objective
    // panel open.
    EXPECT_EQ(StaticVariables::LevelCounter, 5);
    EXPECT_EQ(StaticVariables::level5star, 1);
    EXPECT_TRUE(shown("Canvas/Objective"));
}

TEST_F(Level, ScreenButtonsLeadToTheirScenes) {
    const std::pair<void (MainScript::*)(), const char*> cases[] = {
        {&MainScript::HomeButton, "MainMenu"}, {&MainScript::nextlevel, "LevelSelection"}};
    for (const auto& [handler, scene] : cases) {
        // Started afresh for each handler, since the one before has left the play scene.
        start(1);
        (main().*handler)();
        frame();
        EXPECT_EQ(engine.activeScene().name(), scene);
    }
}

// Star bands with d = level time / 100 in single precision: three stars d..39d, two 40d..69d,
// one from 70d. A frame in a gap (39d..40d, 69d..70d) keeps the rating before it.
TEST_F(Level, StarsFollowTheBandsAndAGapKeepsThePreviousRating) {
    struct Row {
        float totalTime;
        int stars;  // rating shown and stored after the frame
    };
    // For level 1 d is 1.3: three stars run from 1.3 to 50.7, two from 52 to 89.7, one from 91, so
    // 51.0 keeps three and 90.5 keeps two. For level 4 d is 1.4, with edges at 54.6, 56, 96.6 and
    // 98. The rows must stay in rising order, because a gap row expects the rating of the row
    // before it.
    const std::pair<int, std::vector<Row>> levels[] = {
        {1, {{1.3f, 3}, {50.69f, 3}, {50.7f, 3}, {51.0f, 3}, {52.0f, 2}, {89.7f, 2}, {90.5f, 2}, {91.0f, 1}, {200.0f, 1}}},
        {4, {{1.4f, 3}, {54.6f, 3}, {55.5f, 3}, {56.0f, 2}, {96.6f, 2}, {97.5f, 2}, {98.0f, 1}}},
    };
    for (const auto& [level, rows] : levels) {
        start(level);
        pressOk();
        for (const Row& r : rows) {
            SCOPED_TRACE("level " + std::to_string(level) + ", TotalTime " + std::to_string(r.totalTime));
            main().TotalTime = r.totalTime;
            engine.time().setTimeScale(0);  // a frame of no scaled time: TotalTime stays put
            frame();
            // Stops the case if the frame moved TotalTime, as a value on a band's edge would then
            // be judged in the wrong band.
            ASSERT_FLOAT_EQ(main().TotalTime, r.totalTime);
            eng::Preferences& p = engine.prefs();
            // One key at most is 1: each new rating has to clear the other two.
            EXPECT_EQ(p.getInt("OneStars"), r.stars == 1 ? 1 : 0);
            EXPECT_EQ(p.getInt("TwoStars"), r.stars == 2 ? 1 : 0);
            EXPECT_EQ(p.getInt("ThreeStars"), r.stars == 3 ? 1 : 0);
            EXPECT_TRUE(shown("Canvas/Star1"));
            EXPECT_EQ(shown("Canvas/Star2"), r.stars >= 2);
            EXPECT_EQ(shown("Canvas/Star3"), r.stars == 3);
        }
    }
}

TEST_F(Level, BeforeTheFirstBandNoRatingIsWritten) {
    engine.prefs().setInt("TwoStars", 1);  // what the previous level left
    start(1);
    // Below level 1's first band, which begins at 1.3, even with the time of one frame added.
    main().TotalTime = 0.5f;
    frame();
    // The old rating stays stored although no star is shown, since nothing is written before the
    // first band.
    EXPECT_EQ(engine.prefs().getInt("TwoStars"), 1);
    EXPECT_EQ(engine.prefs().getInt("ThreeStars"), 0);
    EXPECT_FALSE(shown("Canvas/Star1"));
}

TEST_F(Level, RuntimeChildrenOfTheCurrentObjective) {
    // The rig's level N objective holds N points.
    start(7);
    eng::SceneObject* holder = engine.createObject("Collector");
    // Inactive while the script pointer is filled in, so the component does not come to life
    // before it can find the current level.
    holder->setActive(false);
    auto* r = holder->add<RuntimeLevls>();
    r->_mainscript = &main();
    holder->setActive(true);
    frame();
    ASSERT_EQ(r->LevelObject, at("Levels/Level7"));
    // Level 7 holds seven points, and the list has to keep their order from Point0 to Point6.
    ASSERT_EQ(r->RunTimeChilds.size(), 7u);
    EXPECT_EQ(r->RunTimeChilds[0], at("Levels/Level7/Point0"));
    EXPECT_EQ(r->RunTimeChilds[6], at("Levels/Level7/Point6"));
}

}  // namespace
}  // namespace game::test
