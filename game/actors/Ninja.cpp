/*
 * Takes the shared speed from the store each frame and runs it through the forward, drift, brake
 * and creep rules in that order, then slides, turns and picks the clip. The hold-button handlers
 * only set flags for onFrame() to read. Each rule that fires calls move(), so one frame may carry
 * the runner in several steps.
 */
#include "game/actors/Ninja.h"

#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/state/StoredKeys.h"

namespace game {

void Ninja::onFirstFrame() {
    speed = 0;
    // onFrame() starts from the stored value, so clearing the field alone would bring back a speed
    // left from before.
    engine().prefs().setFloat(StoredKeys::speed, 0);
}

void Ninja::move(float s, float dt) {
    speed = s;
    transform().translate({0, 0, speed * dt}, eng::Space::Self);
}

void Ninja::onFrame() {
    eng::Preferences& prefs = engine().prefs();
    const float held = prefs.getFloat(StoredKeys::speed);
    float s = held;
    const float dt = engine().time().frameDuration();

    // At 19.95 the step gives 20.05 and the second test then jumps to 25 in the same frame. Below
    // zero the creep rule further down adds its own 0.1, so forward gains 0.2 per frame there.
    if (forward) {
        if (s < kForwardTop) move(s += kForwardStep, dt);
        if (s >= kForwardTop) move(s = kForwardBurst, dt);
    }
    if (!forward && !backward && s > 0) move(s -= kDriftStep, dt);
    if (backward) {
        // The tests run on the updated s: from 0.1 braking gives -0.1 and the next line takes it
        // to -0.2 within one frame.
        if (s > 0) move(s -= kBrakeStep, dt);
        if (s <= 0 && s > kReverseTop) move(s -= kReverseStep, dt);
        if (s <= kReverseTop) move(s = kReverseBurst, dt);
    }
    // Standing or reversing without the button creeps back up; from a standstill this and the
    // drift above alternate, so an idle runner edges forward at one step per second.
    if (!backward && s <= 0) move(s += kDriftStep, dt);

    // The turns are steps per frame too, but a frozen game (a panel up) must not turn under it.
    if (left && dt > 0) {
        // The slide follows the sign of speed, so in reverse it goes the other way, while the turn
        // stays the same.
        transform().translate({-speed * dt, 0, 0}, eng::Space::Self);
        transform().rotate({0, kLeftTurn, 0}, eng::Space::Self);
    }
    if (right && dt > 0) {
        transform().translate({speed * dt, 0, 0}, eng::Space::Self);
        transform().rotate({0, kRightTurn, 0}, eng::Space::Self);
    }

    if (s != held) prefs.setFloat(StoredKeys::speed, s);
    animate();
}

void Ninja::animate() {
    eng::Animation* a = anim;
    if (!a) return;
    const char* clip = std::fabs(speed) > kRunAbove ? "run" : "idle1";
    // Starting the clip only when it is not playing keeps it from restarting every frame.
    if (!a->isPlaying(clip)) a->play(clip);
}

void Ninja::ok() {
    if (objective) objective->setActive(false);
}

void Ninja::describe(eng::TypeBuilder<Ninja>& type) {
    type.field("speed", &Ninja::speed)
        .field("anim", &Ninja::anim)
        .field("handsword", &Ninja::handsword)
        .field("backsword", &Ninja::backsword)
        .field("objective", &Ninja::objective)
        .field("buttons", &Ninja::buttons)
        .field("healthbaar", &Ninja::healthbaar)
        .field("Kills", &Ninja::Kills)
        .handler("ForwardDown", &Ninja::ForwardDown)
        .handler("ForwardUp", &Ninja::ForwardUp)
        .handler("BackwardDown", &Ninja::BackwardDown)
        .handler("BackwardUp", &Ninja::BackwardUp)
        .handler("LeftDown", &Ninja::LeftDown)
        .handler("LeftUp", &Ninja::LeftUp)
        .handler("RightDown", &Ninja::RightDown)
        .handler("RightUp", &Ninja::RightUp)
        .handler("ok", &Ninja::ok);
}

}  // namespace game
