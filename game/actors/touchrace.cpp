/*
 * Changes a stored speed from a pedal's press and release. The frame step adds to it while the
 * flag is set, and two delayed routines add their own step, each reading the stored value after
 * its wait so that changes made meanwhile count.
 */
#include "game/actors/touchrace.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/render/Camera.h"
#include "engine/ui/Slider.h"
#include "game/state/StoredKeys.h"

namespace game {

void touchrace::onFrame() {
    if (!down) return;
    eng::logDebug("coming");
    eng::Preferences& prefs = engine().prefs();
    prefs.setFloat(StoredKeys::speed, prefs.getFloat(StoredKeys::speed) + kHeldStep);
}

void touchrace::racedown() {
    down = true;
    startRoutine(graduallyIncrease());
}

void touchrace::raceUp() { startRoutine(graduallyDecrease()); }

eng::Routine touchrace::graduallyIncrease() {
    co_await eng::WaitSeconds{kPressDelay};
    eng::Preferences& prefs = engine().prefs();
    const float s = prefs.getFloat(StoredKeys::speed);
    // A speed of 15 still passes the test and becomes 16; a speed of 16 is put back to 15.
    prefs.setFloat(StoredKeys::speed, s <= kPressCeiling ? s + kPressStep : kPressCeiling);
}

eng::Routine touchrace::graduallyDecrease() {
    co_await eng::WaitSeconds{kReleaseDelay};
    eng::Preferences& prefs = engine().prefs();
    const float s = prefs.getFloat(StoredKeys::speed);
    // A speed of 0 becomes -0.5, while one already negative is left alone.
    if (s >= 0) prefs.setFloat(StoredKeys::speed, s - kReleaseStep);
    // The flag falls only here, so the per-frame gain runs on through the release delay.
    down = false;
}

void touchrace::describe(eng::TypeBuilder<touchrace>& type) {
    type.field("Camra", &touchrace::Camra)
        .field("slide", &touchrace::slide)
        .field("adio", &touchrace::adio)
        .handler("racedown", &touchrace::racedown)
        .handler("raceUp", &touchrace::raceUp)
        .handler("ChangeSlidervalue", &touchrace::ChangeSlidervalue);
}

}  // namespace game
