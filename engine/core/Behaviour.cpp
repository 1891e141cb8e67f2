/*
 * Works out which of the creation, enabled and disabled moments a behaviour is owed, and passes
 * delayed calls and routines on to the engine's schedulers. refreshRunnable compares the present
 * state with flags for what was already delivered, so calling it again with nothing changed sends
 * no moment twice.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace eng {

void Behaviour::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (!engine().building()) refreshRunnable();
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && object().activeInHierarchy() && !destroyRequested() && !object().destroyRequested();
}

void Behaviour::refreshRunnable() {
    SceneObject& o = object();
    const bool alive = !destroyRequested() && !o.destroyRequested();
    const bool active = o.activeInHierarchy() && alive;
    if (active && !created_) {
        // Set before the call because onCreate may call setEnabled, which comes back in here and
        // would create a second time.
        created_ = true;
        onCreate();
        // The creation moment may have switched things off again.
        if (!isActiveAndEnabled() && !enabledMomentSent_) {
            setRunnable(false);
            return;
        }
    }
    const bool want = isActiveAndEnabled();
    // Comes before the moments: a setEnabled(false) inside onEnabled re-enters here, and its
    // result must not be overwritten afterwards.
    setRunnable(want);
    if (want && !enabledMomentSent_) {
        enabledMomentSent_ = true;
        onEnabled();
    } else if (!want && enabledMomentSent_ && alive) {
        // Destroyed behaviours are told at removal, at the end of the frame.
        enabledMomentSent_ = false;
        onDisabled();
    }
    // An inactive object ends the routines; merely disabling the behaviour leaves them alone.
    if (!o.activeInHierarchy() && alive) engine().routines().stopOwner(this);
}

void Behaviour::callLater(std::string_view handler, float delaySeconds) {
    engine().delayedCalls().schedule(*this, handler, engine().time().gameTime() + delaySeconds, 0.0f);
}

void Behaviour::callRepeating(std::string_view handler, float delaySeconds, float intervalSeconds) {
    // An interval of 0 would make the scheduler treat the call as one-off, so it becomes 0.0001
    // and repeats.
    engine().delayedCalls().schedule(*this, handler, engine().time().gameTime() + delaySeconds,
                                     intervalSeconds > 0 ? intervalSeconds : 0.0001f);
}

void Behaviour::cancelCall(std::string_view handler) { engine().delayedCalls().cancel(*this, handler); }
void Behaviour::cancelAllCalls() { engine().delayedCalls().cancelAll(*this); }
bool Behaviour::isCallPending(std::string_view handler) const {
    return engine().delayedCalls().pending(*this, handler);
}

RoutineHandle Behaviour::startRoutine(Routine routine) { return startRoutineImpl(routine.release()); }

RoutineHandle Behaviour::startRoutineImpl(std::shared_ptr<RoutineState> state) {
    // The enabled flag is not asked, so a disabled behaviour on an active object can start
    // routines.
    if (!object().activeInHierarchy() || destroyRequested() || object().destroyRequested()) {
        // A routine needs a live, active owner; it would never run otherwise.
        return RoutineHandle();
    }
    return engine().routines().start(std::move(state), this);
}

void Behaviour::stopRoutine(const RoutineHandle& handle) { engine().routines().stop(handle.state()); }
void Behaviour::stopAllRoutines() { engine().routines().stopOwner(this); }

}  // namespace eng
