/*
 * Takes a run from its wait panel to an end panel, freezing play through the engine's time scale.
 * onFrame ticks the countdown and reads the back key; the times-up, game-over and stage-clear
 * handlers meet in endOn, which closes the run, silences the scene and raises one panel. over_ is
 * the shared latch: once set, pausing, resuming and the two losing ends do nothing. StopSounds and
 * PlaySounds share silenced_, the list of what to start again. The handlers that load a scene set
 * the time scale back to 1 first.
 */
#include "game/play/GameManger.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioScript.h"
#include "game/kit/ScreenKit.h"
#include "game/state/StoredKeys.h"

// Section index
//   1. Start and countdown
//   2. End of the run
//   3. Pause and sounds
//   4. Leaving the run
//   5. Stored progress

namespace game {

namespace {

// Build indices whose cleared run stores its progress here, and what they store.
struct ClearEntry {
    int buildIndex;
    int levelIndex;
};
// The scene at build index 4 stores 2 and the one at 6 stores 4; other indices store nothing.
constexpr ClearEntry kClearTable[] = {{4, 2}, {6, 4}};

// Looked up afresh on each call; null without the camera or its player, which both endOn and click
// accept.
AudioScript* soundsOf(eng::Engine& engine) {
    eng::SceneObject* camera = engine.find("Main Camera");
    return camera ? camera->get<AudioScript>() : nullptr;
}

}  // namespace

// ---- 1. Start and countdown -------------------------------------------------------------------

void GameManger::onFirstFrame() {
    // Overrides whatever the scene set in timeCheck: the countdown flag alone decides whether the
    // clock runs.
    timeCheck = countdown;
    engine().time().setTimeScale(1);
    // The string must match the handler name registered in describe.
    callLater("ActiveWaitPenel", delay);
    timer = 1;
    if (!objective.empty()) {
        if (objectiveText) objectiveText->text = objective;
        else eng::logWarning("GameManger on '" + object().path() + "': no objective text on the wait panel");
    }
    if (timeText && countdown) timeText->text = countdownText(timeAllowed);
}

void GameManger::ActiveWaitPenel() { ScreenKit::show(waitPanel, false); }

std::string GameManger::countdownText(int seconds) { return "TimeLeft:" + std::to_string(seconds) + "secs"; }

void GameManger::onFrame() {
    // Comes before the early return, so the key works between ticks and in a run without a clock.
    if (ScreenKit::backPressed(engine())) backKey();
    timer -= engine().time().frameDuration();
    if (timer > 0 || !timeCheck) return;
    if (timeText) timeText->text = countdownText(timeAllowed);
    timeAllowed -= 1;
    // The text is written before the decrement, so a start of 2 ticks through 2, 1 and 0, and the
    // third tick takes it to -1 and ends the run.
    if (timeAllowed < 0) ActiveTimesUp();
    timer = 1;
}

// ---- 2. End of the run ------------------------------------------------------------------------
// The first end decides the run: a boat that runs aground while its stage-clear panel is on the
// way, or a countdown that runs out behind the game-over panel, changes nothing.

void GameManger::endRun() {
    over_ = true;
    timeCheck = false;
    ScreenKit::show(PauseButton, false);
    ScreenKit::show(pausePanel, false);
}

void GameManger::endOn(eng::SceneObject* panel, bool failed) {
    endRun();
    // Must precede the end sound below, or that sound could be stopped with the rest.
    StopSounds();
    // Unscaled, because the time scale drops to 0 on the next line and would hold the panel's
    // tween.
    ScreenKit::scaleIn(engine(), panel, true);
    engine().time().setTimeScale(0);
    if (AudioScript* sounds = soundsOf(engine())) {
        if (failed) sounds->playFailSound();
        else sounds->playCompleteSound();
    }
}

void GameManger::ActiveTimesUp() {
    if (over_) return;
    endOn(timesUp, true);
}

void GameManger::ActiveGameOver() {
    if (over_) return;
    endOn(gameoverPanel, true);
}

void GameManger::ShowStageClear() {
    // Tests the panels and not over_: a cleared run may have called endRun already, which sets
    // over_ before its panel is due.
    if (ScreenKit::shown(stageClear) || ScreenKit::shown(timesUp) || ScreenKit::shown(gameoverPanel)) return;
    endOn(stageClear, false);
}

// ---- 3. Pause and sounds ----------------------------------------------------------------------

void GameManger::PauseButtonListener() {
    if (over_) return;
    click();
    StopSounds();
    ScreenKit::scaleIn(engine(), pausePanel, true);
    ScreenKit::show(PauseButton, false);
    engine().time().setTimeScale(0);
}

void GameManger::Resume() {
    if (over_) return;
    engine().time().setTimeScale(1);
    PlaySounds();
    ScreenKit::show(PauseButton, true);
    // Deactivated without a tween, so the next pause finds it hidden and grows it from scale 0.
    ScreenKit::show(pausePanel, false);
    click();
}

void GameManger::StopSounds() {
    auto* audio = engine().system<eng::AudioSystem>();
    if (!audio) return;
    const eng::Scene& scene = engine().activeScene();
    // A copy: stopping a source changes nothing in the list, but be safe against a handler that
    // adds one.
    const std::vector<eng::AudioSource*> sources = audio->sources();
    for (eng::AudioSource* s : sources) {
        // Leaves alone sources of other scenes and those that are silent, so PlaySounds does not
        // start them. Paused ones count as sounding and are taken along.
        if (&s->object().scene() != &scene || !(s->isPlaying() || s->isPaused())) continue;
        silenced_.push_back(s);
        s->stop();
    }
}

void GameManger::PlaySounds() {
    for (const auto& ref : silenced_)
        if (eng::AudioSource* s = ref) s->play();
    // Emptied so that a later resume starts only what the next stop silences.
    silenced_.clear();
}

void GameManger::backKey() {
    if (over_) return;
    if (ScreenKit::shown(pausePanel)) Resume();
    else PauseButtonListener();
}

void GameManger::click() { ScreenKit::click(soundsOf(engine())); }

// ---- 4. Leaving the run -----------------------------------------------------------------------
// Whatever panel is up, the next scene starts at the normal pace.

void GameManger::Restart() {
    click();
    engine().time().setTimeScale(1);
    const int index = engine().activeScene().buildIndex();
    // A negative index skips the load by short circuit; then, as when the load fails, the active
    // scene is reloaded.
    if (index < 0 || !engine().loadScene(index)) engine().reloadScene();
}

void GameManger::Next() {
    click();
    engine().time().setTimeScale(1);
    if (!engine().loadScene(kNextScene)) eng::logWarning("GameManger: no scene named " + std::string(kNextScene));
}

void GameManger::Main1() {
    click();
    engine().time().setTimeScale(1);
    if (!engine().loadScene(kMainMenuScene))
        eng::logWarning("GameManger: no scene named " + std::string(kMainMenuScene));
}

void GameManger::Exit() {
    click();
    engine().quit();
}

// ---- 5. Stored progress -----------------------------------------------------------------------

void GameManger::ClearState() {
    const int index = engine().activeScene().buildIndex();
    for (const ClearEntry& e : kClearTable)
        if (e.buildIndex == index) engine().prefs().setInt(StoredKeys::LevelIndex, e.levelIndex);
}

void GameManger::describe(eng::TypeBuilder<GameManger>& type) {
    type.field("waitPanel", &GameManger::waitPanel)
        .field("gameoverPanel", &GameManger::gameoverPanel)
        .field("stageClear", &GameManger::stageClear)
        .field("pausePanel", &GameManger::pausePanel)
        .field("PauseButton", &GameManger::PauseButton)
        .field("timesUp", &GameManger::timesUp)
        .field("delay", &GameManger::delay)
        .field("timeText", &GameManger::timeText)
        .field("timeAllowed", &GameManger::timeAllowed)
        .field("timeCheck", &GameManger::timeCheck)
        .field("countdown", &GameManger::countdown)
        .field("objectiveText", &GameManger::objectiveText)
        .field("objective", &GameManger::objective)
        .handler("ActiveWaitPenel", &GameManger::ActiveWaitPenel)
        .handler("ActiveTimesUp", &GameManger::ActiveTimesUp)
        .handler("ActiveGameOver", &GameManger::ActiveGameOver)
        .handler("PauseButtonListener", &GameManger::PauseButtonListener)
        .handler("Resume", &GameManger::Resume)
        .handler("StopSounds", &GameManger::StopSounds)
        .handler("PlaySounds", &GameManger::PlaySounds)
        .handler("Restart", &GameManger::Restart)
        .handler("Next", &GameManger::Next)
        .handler("Main1", &GameManger::Main1)
        .handler("Exit", &GameManger::Exit)
        .handler("ClearState", &GameManger::ClearState)
        .handler("ShowStageClear", &GameManger::ShowStageClear);
}

}  // namespace game
