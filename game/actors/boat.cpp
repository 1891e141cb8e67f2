/*
 * Turns held buttons and keys into forces and torques on the boat's rigid body, and its velocity
 * into a speed readout. The button handlers only set flags; the frame step reads them together
 * with the keys, adjusts the throttle and pushes. Forward and astern share that one throttle, but
 * only forward raises it.
 */
#include "game/actors/boat.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Text.h"

namespace game {

void boat::onFirstFrame() {
    rbody = object().get<eng::RigidBody>();
    // Overrides whatever value the scene stored in this registered field.
    canControl = true;
    boatSound = object().get<eng::AudioSource>();
}

// The signed parts are added before the absolute value: x 3 and z 4 give 6.09, shown as 6, while x
// -4 and z 10 give 5.22, shown as 5.
float boat::readoutOf(float velocityX, float velocityZ) {
    return eng::roundHalfEven(std::fabs((velocityZ + velocityX) * 0.87f));
}

void boat::onFrame() {
    if (!rbody && !warnedNoBody_) {
        warnedNoBody_ = true;
        eng::logWarning("boat on '" + object().path() + "': no rigid body; the boat cannot be driven");
    }
    const eng::Input& in = engine().input();
    const float dt = engine().time().frameDuration();
    if (canControl) {
        const eng::Vec3 ahead = transform().forward();
        // Forces are continuous and scaled by the frame, so a paused game (dt 0) moves nothing.
        if (forward || in.held("up")) {
            // The test comes before the rise, so the last step may pass the top; it then stays there.
            if (accellerateSpeed < kThrottleTop) accellerateSpeed += kThrottleRise * dt;
            // At 0.02 s a frame, a throttle of 1000 first rises to 1040 and then pushes with 1040
            // × 0.02 = 20.8.
            if (rbody) rbody->addForce(ahead * accellerateSpeed * dt);
        }
        // Only the button counts here: the up key alone does not hold the throttle up.
        if (!forward && accellerateSpeed > kThrottleFloor) accellerateSpeed -= kThrottleDecay * dt;
        if ((backward || in.held("down")) && rbody) rbody->addForce(-ahead * accellerateSpeed * dt * kReverseShare);
        if ((right || in.held("right")) && rbody) rbody->addTorque({0, turnSpeed * dt, 0});
        if ((left || in.held("left")) && rbody) rbody->addTorque({0, -turnSpeed * dt, 0});
    }
    // Outside the input gate, so the readout stays current while the controls are frozen.
    if (rbody) {
        const eng::Vec3 v = rbody->velocity();
        tempspeed = readoutOf(v.x, v.z);
    }
}

// The scene's "engine" field binds to engineObject because `engine` is already the accessor used
// in onFrame.
void boat::describe(eng::TypeBuilder<boat>& type) {
    type.field("up", &boat::up)
        .field("down", &boat::down)
        .field("l", &boat::l)
        .field("r", &boat::r)
        .field("speed", &boat::speed)
        .field("turnSpeed", &boat::turnSpeed)
        .field("accellerateSpeed", &boat::accellerateSpeed)
        .field("forward", &boat::forward)
        .field("backward", &boat::backward)
        .field("right", &boat::right)
        .field("left", &boat::left)
        .field("canControl", &boat::canControl)
        .field("engine", &boat::engineObject)
        .handler("ForwardDown", &boat::ForwardDown)
        .handler("ForwardUp", &boat::ForwardUp)
        .handler("BackwardDown", &boat::BackwardDown)
        .handler("BackwardUp", &boat::BackwardUp)
        .handler("RightDown", &boat::RightDown)
        .handler("RightUp", &boat::RightUp)
        .handler("LeftDown", &boat::LeftDown)
        .handler("LeftUp", &boat::LeftUp);
}

}  // namespace game
