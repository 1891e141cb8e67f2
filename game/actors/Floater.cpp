/*
 * Pushes the body up once per physics step. onPhysicsStep() checks the set-up and finds the
 * buoyancy point, upliftAt() works out the push from height and rising speed, and the result acts
 * at that point.
 */
#include "game/actors/Floater.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace game {

eng::Vec3 Floater::upliftAt(float pointHeight, float verticalSpeed, const eng::Vec3& gravity) const {
    // With water at 0 and floatHeight 2, a point at height 1 gives 0.5, at 0 gives 1 and at -2
    // gives 2; depth sets no upper limit.
    const float forceFactor = 1 - (pointHeight - waterLevel) / floatHeight;
    if (!(forceFactor > 0)) return eng::Vec3(0);
    return -gravity * (forceFactor - verticalSpeed * bounceDamp);
}

void Floater::onPhysicsStep() {
    auto* body = object().get<eng::RigidBody>();
    // floatHeight is the divisor in upliftAt(), so zero must not get through.
    if (!body || !(floatHeight > 0)) {
        if (!warned_)
            eng::logWarning("Floater on '" + object().path() +
                            (body ? "': floatHeight must be above 0; it does not float" : "': no rigid body to float"));
        warned_ = true;
        return;
    }
    const eng::Vec3 actionPoint = transform().position() + transform().transformDirection(buoyancyCentreOffset);
    const eng::Vec3 gravity = eng::PhysicsWorld::of(engine()).gravity();
    const eng::Vec3 uplift = upliftAt(actionPoint.y, body->velocity().y, gravity);
    if (uplift != eng::Vec3(0)) body->addForceAtPosition(uplift, actionPoint);
}

void Floater::describe(eng::TypeBuilder<Floater>& type) {
    type.field("waterLevel", &Floater::waterLevel)
        .field("floatHeight", &Floater::floatHeight)
        .field("buoyancyCentreOffset", &Floater::buoyancyCentreOffset)
        .field("bounceDamp", &Floater::bounceDamp);
}

}  // namespace game
