// A harbour run: the wait panel, the countdown and its times-up tick, pause and the sounds it
// stops and starts again, the panels' ways out, the progress a clear stores per build index, and
// the finish on the boat (goal, shore, finale).

#include "HarbourRig.h"
#include "engine/core/Log.h"
#include "game/actors/SetAquiraim.h"

namespace game::test {
namespace {

using HarbourRun = HarbourRig;

// With a delay of 2 s the panel is checked at 1.9 s and 2.1 s. The time scale stays 1 in between,
// so the panel covers the run without freezing it.
TEST_F(HarbourRun, TheWaitPanelGoesAfterItsDelayWhilePlayRuns) {
    openRun(3, 60, 2);
    seconds(1.9f);
    EXPECT_TRUE(shown("WaitPanel"));
    EXPECT_EQ(timeScale(), 1);
    seconds(0.2f);
    EXPECT_FALSE(shown("WaitPanel"));
}

// A tick writes the current value and then takes one off. An allowance of 2 therefore lasts three
// ticks, showing 2, 1 and 0, and the count stands at -1 when time is up.
TEST_F(HarbourRun, TheCountdownShowsEachValueBeforeItsTickAndTimesUpOnTheTickThatShowsZero) {
    openRun(3, 2);
    // tick time, the text from then on, the count left after the tick
    const struct { float at; const char* shows; int left; } ticks[] = {
        {1, "TimeLeft:2secs", 1}, {2, "TimeLeft:1secs", 0}, {3, "TimeLeft:0secs", -1}};
    float now = 0;
    for (const auto& tick : ticks) {
        // Stops 0.05 s before the tick, and the 0.1 s below steps over it. For the second tick
        // that is 2 - 0.05 - 1.05 = 0.9 s.
        seconds(tick.at - 0.05f - now);
        EXPECT_EQ(gm->timeAllowed, tick.left + 1) << "before the tick at " << tick.at;
        EXPECT_FALSE(shown("TimesUp"));
        seconds(0.1f);
        now = tick.at + 0.05f;
        EXPECT_EQ(gm->timeText->text, tick.shows);
        EXPECT_EQ(gm->timeAllowed, tick.left);
    }
    EXPECT_TRUE(shown("TimesUp"));
    EXPECT_EQ(timeScale(), 0);
    EXPECT_FALSE(shown("PauseButton"));
    EXPECT_TRUE(sounds->failSource()->isPlaying());
    // Time is frozen by now, so no further tick may lower the count.
    seconds(2);
    EXPECT_EQ(gm->timeAllowed, -1);
    EXPECT_EQ(GameManger::countdownText(60), "TimeLeft:60secs");
}

TEST_F(HarbourRun, PauseFreezesTheCountdownAndResumeGoesOnFromThere) {
    openRun(3, 10);
    // Half a second past the second tick, so the count is 8 and small timing errors cannot move a
    // tick across the pause. The one second of play after resuming then holds exactly one tick.
    seconds(2.5f);
    const int left = gm->timeAllowed;
    gm->PauseButtonListener();
    EXPECT_TRUE(shown("PausePanel"));
    EXPECT_FALSE(shown("PauseButton"));
    EXPECT_EQ(timeScale(), 0);
    seconds(5);
    EXPECT_EQ(gm->timeAllowed, left);
    gm->Resume();
    EXPECT_FALSE(shown("PausePanel"));
    EXPECT_TRUE(shown("PauseButton"));
    EXPECT_EQ(timeScale(), 1);
    seconds(1);
    EXPECT_EQ(gm->timeAllowed, left - 1);
}

TEST_F(HarbourRun, EscPausesAndResumesUntilTheRunIsOver) {
    openRun(3);
    frames(1);
    // One frame down and one frame up, so each call is a new key press and not a key still held.
    // The frames run even while the time scale is 0.
    auto esc = [&] {
        engine->input().setKey("escape", true);
        frames(1);
        engine->input().setKey("escape", false);
        frames(1);
    };
    esc();
    EXPECT_TRUE(shown("PausePanel"));
    EXPECT_EQ(timeScale(), 0);
    esc();
    EXPECT_FALSE(shown("PausePanel"));
    EXPECT_EQ(timeScale(), 1);
    // Once the run has ended, the key must neither open the pause panel nor take the times-up
    // panel away.
    gm->ActiveTimesUp();
    esc();
    EXPECT_FALSE(shown("PausePanel"));
    EXPECT_TRUE(shown("TimesUp"));
}

TEST_F(HarbourRun, ARunWithoutAClockNeverTimesUpAndStillPauses) {
    openRun(3, 2);
    // Set before any frame has run. With the clock on, an allowance of 2 would be used up after 3
    // s, far inside the 10 s below.
    gm->countdown = false;
    gm->timeText->text = "";
    seconds(10);
    EXPECT_FALSE(gm->timeCheck);
    EXPECT_EQ(gm->timeAllowed, 2);
    EXPECT_FALSE(shown("TimesUp"));
    EXPECT_FALSE(gm->runOver());
    EXPECT_EQ(gm->timeText->text, "");  // no countdown to show
    EXPECT_EQ(timeScale(), 1);
    gm->PauseButtonListener();
    EXPECT_TRUE(shown("PausePanel"));
    EXPECT_EQ(timeScale(), 0);
    gm->Resume();
    EXPECT_EQ(timeScale(), 1);
}

TEST_F(HarbourRun, ResumeStartsAgainFromTheBeginningWhatWasSoundingAndNothingElse) {
    openRun(3);
    sounds->playHornClickSound();  // a one-shot effect under way when the game is paused
    // Halfway through the one-second horn, so it is still sounding when the pause stops it.
    seconds(0.5f);
    ASSERT_TRUE(sounds->musicSource()->isPlaying());
    ASSERT_GT(sounds->hornSource()->time(), 0.3f);
    gm->PauseButtonListener();
    EXPECT_FALSE(sounds->musicSource()->isPlaying());
    EXPECT_FALSE(sounds->hornSource()->isPlaying());
    gm->Resume();
    for (eng::AudioSource* s : {sounds->musicSource(), sounds->hornSource()}) {
        EXPECT_TRUE(s->isPlaying());
        // No frame has run since Resume(), so a position of 0 means a restart; a sound merely
        // continued would stand near 0.5 s.
        EXPECT_EQ(s->time(), 0);
    }
    // The failure and completion sounds were silent at the pause and stay so; the click is the
    // resume button's own.
    EXPECT_FALSE(sounds->failSource()->isPlaying());
    EXPECT_FALSE(sounds->completeSource()->isPlaying());
}

TEST_F(HarbourRun, TheFirstEndDecidesTheRun) {
    openRun(3);
    seconds(0.5f);
    gm->ActiveGameOver();
    EXPECT_TRUE(shown("GameOver"));
    EXPECT_FALSE(sounds->musicSource()->isPlaying());
    EXPECT_TRUE(sounds->failSource()->isPlaying());
    // After the game over, neither another ending nor pause and resume may change the panels.
    // Resume() must not set time going again either, hence the time scale check at the end.
    gm->ActiveTimesUp();
    gm->ShowStageClear();
    gm->PauseButtonListener();
    gm->Resume();
    EXPECT_FALSE(shown("TimesUp"));
    EXPECT_FALSE(shown("StageClear"));
    EXPECT_FALSE(shown("PausePanel"));
    EXPECT_EQ(timeScale(), 0);
}

// One button press and the build index it must lead to. The lambdas in the table capture nothing,
// so they convert to plain function pointers.
struct WayOut {
    void (*press)(GameManger&);
    int buildIndex;  // -1: the run's own
};

TEST_F(HarbourRun, EveryPanelButtonLeadsOnAtTheNormalPace) {
    // With the runs at 3 to 7 in the rig's build list, 2 is "MainMenu" and 8 is "SelectionMenu".
    const WayOut ways[] = {{[](GameManger& g) { g.Restart(); }, -1},
                           {[](GameManger& g) { g.Next(); }, 8},
                           {[](GameManger& g) { g.Main1(); }, 2}};
    for (const WayOut& way : ways) {
        openRun(4);
        seconds(0.1f);
        // Times-up freezes the game, so each way out has to set the time scale back to 1 as well
        // as change the scene.
        gm->ActiveTimesUp();
        way.press(*gm);
        frames(1);
        EXPECT_EQ(engine->activeScene().buildIndex(), way.buildIndex < 0 ? 4 : way.buildIndex);
        EXPECT_EQ(timeScale(), 1);
    }
}

TEST_F(HarbourRun, ClearStateStoresOnlyForItsBuildIndices) {
    // The 9 is written beforehand and means "left alone". Only indices 4 and 6 store something
    // here, 2 and 4; the finish test below expects runs 3, 5 and 7 to store a value too, so theirs
    // does not come from ClearState().
    const std::pair<int, int> table[] = {{3, 9}, {4, 2}, {5, 9}, {6, 4}, {7, 9}, {9, 9}};
    for (const auto& [index, expected] : table) {
        openRun(index);
        engine->prefs().setInt("LevelIndex", 9);
        gm->ClearState();
        EXPECT_EQ(stored("LevelIndex"), expected) << "build index " << index;
    }
}

// ---- The finish on the boat -------------------------------------------------------------------

struct FinishCase {
    // The runs are 3 to 7, and the progress stored is the build index less 2: run 3 stores 1, run
    // 7 stores 5.
    int buildIndex;
    int levelIndex;   // stored by the clear
    float panelAfter; // seconds from the goal to the stage-clear panel; 0 = at once, frozen
};

// The test body runs once for each FinishCase, every time on a newly built rig.
class Finish : public HarbourRig, public ::testing::WithParamInterface<FinishCase> {};

TEST_P(Finish, TheGoalStoresTheRunsProgressAndBringsUpStageClear) {
    const FinishCase c = GetParam();
    openRun(c.buildIndex);
    eng::SceneObject* plank = hidden("Plank");
    finish->plank = plank;
    finish->d1 = 1;
    eng::SceneObject* mover = object("Crane");
    auto* aquiraim = mover->add<SetAquiraim>();
    // Progress is fixed per run: a later run's higher number goes back down.
    engine->prefs().setInt("LevelIndex", 5);
    box("Goal", "TempTag", {0, 0, 0}, {6, 4, 2}, true);
    // The boat waits at z = -20, well clear of the goal's -1 to 1, so the contact comes only from
    // the move that follows.
    frames(2);
    sailTo({0, 0, 0});
    frames(1);

    EXPECT_EQ(stored("LevelIndex"), c.levelIndex);
    EXPECT_FALSE(canControl());
    EXPECT_EQ(shown("Plank"), c.buildIndex == 3);
    // Runs 4 and 6 have no finale: the panel is up and time frozen in the frame of the contact,
    // and the timed checks below do not apply.
    if (c.panelAfter == 0) {
        EXPECT_TRUE(shown("StageClear"));
        EXPECT_EQ(timeScale(), 0);
        return;
    }
    // In run 7 the mover starts with the goal itself. In run 3 it is still off here and must be on
    // shortly before the panel; run 5 is not held to that.
    EXPECT_EQ(aquiraim->getMove, c.buildIndex == 7);
    seconds(c.panelAfter - 0.1f);
    EXPECT_FALSE(shown("StageClear"));
    EXPECT_EQ(timeScale(), 1);  // the finale plays on
    EXPECT_TRUE(aquiraim->getMove || c.buildIndex == 5);
    seconds(0.2f);
    EXPECT_TRUE(shown("StageClear"));
    EXPECT_EQ(timeScale(), 0);
    EXPECT_TRUE(sounds->completeSource()->isPlaying());
}

INSTANTIATE_TEST_SUITE_P(BuildIndices, Finish,
                         ::testing::Values(FinishCase{3, 1, 4.5f}, FinishCase{4, 2, 0}, FinishCase{5, 3, 3},
                                           FinishCase{6, 4, 0}, FinishCase{7, 5, 3}));

TEST_F(HarbourRun, TheShoreLosesTheRunUnlessItWasAlreadyCleared) {
    LogTap log;
    openRun(3);
    box("Shore", "Terrain", {0, 0, 0}, {6, 4, 2}, true);
    box("Goal", "TempTag", {0, 0, 30}, {6, 4, 2}, true);
    frames(2);
    // Goal and shore lie 30 apart and the boat is 5 long, so it never touches both at once and the
    // order of the two contacts is certain.
    sailTo({0, 0, 30});
    frames(1);
    sailTo({0, 0, 0});  // drifting aground during the finale
    frames(1);
    // The shore contact is logged even in a cleared run; it just no longer ends it.
    EXPECT_EQ(log.count("sdfdsf"), 1);
    EXPECT_FALSE(shown("GameOver"));
    // This is run 3's full finale time, counted from after the grounding, so the panel is due even
    // though the boat ran ashore.
    seconds(4.5f);
    EXPECT_TRUE(shown("StageClear"));

    openRun(3);
    box("Shore", "Terrain", {0, 0, 0}, {6, 4, 2}, true);
    frames(2);
    sailTo({0, 0, 0});
    frames(1);
    // The log has been counting since the first run, so 2 means one more contact in this one.
    EXPECT_EQ(log.count("sdfdsf"), 2);
    EXPECT_TRUE(shown("GameOver"));
    EXPECT_EQ(timeScale(), 0);
}

}  // namespace
}  // namespace game::test
