/*
 * Implements a small win-or-timeout level: a countdown and a button click both lead to the Result
 * scene, and the preferences key LevelSuccess carries the outcome to the reader there.
 * Registration exposes the fields and handlers by name.
 */
#include "SampleBehaviours.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"

namespace sample {

using namespace eng;

void LevelTimer::onFirstFrame() {
    logInfo("level started");
    callRepeating("Flash", 0.5f, 0.5f);
    startRoutine(countDown());
}

void LevelTimer::Flash() { ++flashes; }

Routine LevelTimer::countDown() {
    co_await WaitSeconds{seconds};
    // Finish does not cancel this routine, so without the check a countdown expiring after a win
    // would overwrite LevelSuccess with 0.
    if (finished_) co_return;
    logInfo("time is up");
    engine().prefs().setInt("LevelSuccess", 0);
    engine().loadScene("Result");
}

void LevelTimer::Finish() {
    if (finished_) return;
    finished_ = true;
    logInfo("level won");
    engine().loadScene("Result");
    engine().prefs().setInt("LevelSuccess", 1);  // after the request: still stored before the next scene
}

void ResultReader::onCreate() {
    success = engine().prefs().getInt("LevelSuccess");
    logInfo("result " + std::to_string(success));
}

void SampleButton::pointerDown() {
    if (enabledForPress) down_ = true;
}

void SampleButton::pointerUp(bool over) {
    if (!down_) return;
    down_ = false;
    // The state is checked again because the button may have been disabled since the press; a
    // release off the button also counts as no click.
    if (!over || !enabledForPress) return;
    ++clicks;
    if (target)
        if (auto* t = target->get<LevelTimer>()) t->Finish();
}

void registerSampleTypes() {
    Registry::get().add<LevelTimer>("LevelTimer")
        .field("seconds", &LevelTimer::seconds).field("flashes", &LevelTimer::flashes)
        .handler("Flash", &LevelTimer::Flash).handler("Finish", &LevelTimer::Finish);
    Registry::get().add<ResultReader>("ResultReader").field("success", &ResultReader::success);
    Registry::get().add<SampleButton>("SampleButton")
        .field("label", &SampleButton::label).field("interactable", &SampleButton::enabledForPress)
        .field("target", &SampleButton::target).field("clicks", &SampleButton::clicks);
}

}  // namespace sample
