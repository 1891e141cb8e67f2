#pragma once
// The manager of a harbour run (the levels of the second level menu): a wait panel with the run's
// objective that goes after a few seconds, a whole-second countdown shown as "TimeLeft:<n>secs",
// a pause button with its panel, and the end of the run on a times-up, game-over or stage-clear
// panel that freezes play. The stored progress of a cleared run goes by the scene's build index.
//
// Sounds: pausing or ending the run stops every source that is sounding; resuming starts those
// again from their beginning. A source that was silent when play stopped stays silent, so resuming
// never fires the horn, the click or the failure sound out of nowhere.
//
// The end panels lead on: restart, next (the second level menu, where the next run now stands
// open) and the main menu. Once one of them is up, the run is over: the countdown stops, the pause
// button goes, and nothing unfreezes play but leaving the scene.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace eng {
class AudioSource;
class SceneObject;
class Text;
}  // namespace eng

namespace game {

class GameManger : public eng::Behaviour {
public:
    // Registers the designer fields and handlers under the type's scene name.
    static void describe(eng::TypeBuilder<GameManger>& type);

    // Where the end panels' "next" and "main menu" buttons lead.
    static constexpr const char* kNextScene = "SelectionMenu";
    static constexpr const char* kMainMenuScene = "MainMenu";

    // ---- Designer fields ------------------------------------------------------------------
    eng::Ref<eng::SceneObject> waitPanel;      // shown at the start, hidden after `delay`
    eng::Ref<eng::SceneObject> gameoverPanel;  // the run was lost on the course
    eng::Ref<eng::SceneObject> stageClear;     // the run was cleared
    eng::Ref<eng::SceneObject> pausePanel;
    eng::Ref<eng::SceneObject> PauseButton;
    eng::Ref<eng::SceneObject> timesUp;        // the countdown ran out
    float delay = 3;                            // seconds the wait panel stays, >= 0
    eng::Ref<eng::Text> timeText;               // the countdown, "TimeLeft:<n>secs"
    int timeAllowed = 60;                       // countdown start in seconds; counts down to -1
    bool timeCheck = false;                     // countdown running; switched on before the first frame
    bool countdown = true;                      // false: a run without a clock (free sailing), nothing to lose on time
    eng::Ref<eng::Text> objectiveText;          // the wait panel's line that says what to do
    std::string objective;                      // written there at the start; empty leaves it as it is

    // ---- Moments --------------------------------------------------------------------------
    void onFirstFrame() override;
    void onFrame() override;

    // ---- Handlers -------------------------------------------------------------------------
    void ActiveTimesUp();
    void ActiveGameOver();
    void PauseButtonListener();
    void Resume();
    void StopSounds();
    void PlaySounds();
    void Restart();
    void Next();
    void Main1();
    void Exit();
    // Stores the progress of a cleared run for the build indices that clear through here.
    void ClearState();
    // The run is cleared: the stage-clear panel comes up and play freezes.
    void ShowStageClear();

    // The countdown text for a number of seconds: "TimeLeft:60secs".
    static std::string countdownText(int seconds);
    // One of the end panels is up (or on its way, for a cleared run).
    bool runOver() const { return over_; }
    // The run is decided: the countdown stops and the pause button goes. A cleared run whose
    // panel follows a moment later calls this at once.
    void endRun();

private:
    void ActiveWaitPenel();  // called by name after `delay`
    void endOn(eng::SceneObject* panel, bool failed);
    void backKey();
    void click();

    float timer = 1;  // seconds to the next countdown tick
    bool over_ = false;
    std::vector<eng::Ref<eng::AudioSource>> silenced_;  // sounding when play last stopped
};

}  // namespace game
