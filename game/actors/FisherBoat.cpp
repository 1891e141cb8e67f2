#include "game/actors/FisherBoat.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"

namespace game {

namespace {
constexpr float kLookupInterval = 1;  // seconds between searches for a player's boat that is not there
}

bool FisherBoat::givesWay(const eng::Vec3& from, const eng::Vec3& drift, const eng::Vec3& player, float keepClear) {
    if (!(keepClear > 0)) return false;
    eng::Vec3 toPlayer = player - from;
    toPlayer.y = 0;
    return glm::dot(toPlayer, toPlayer) < keepClear * keepClear && glm::dot(toPlayer, drift) > 0;
}

eng::SceneObject* FisherBoat::playerBoat() {
    if (player_) return player_;
    // The boat is looked for now and then, not every frame, while the scene has none.
    const double now = engine().time().unscaledTime();
    if (now < nextLookup_) return nullptr;
    nextLookup_ = now + kLookupInterval;
    player_ = engine().findWithTag("Player");
    return player_;
}

void FisherBoat::onFrame() {
    auto* body = object().get<eng::RigidBody>();
    if (!body) {
        if (!warned_) eng::logWarning("FisherBoat on '" + object().path() + "': no rigid body to push");
        warned_ = true;
        return;
    }
    const float dt = engine().time().frameDuration();
    const eng::Vec3 drift = eng::axis::forward * (force < 0 ? -1.0f : 1.0f);
    eng::SceneObject* player = playerBoat();
    const eng::Vec3 here = transform().position();
    if (!player || !givesWay(here, drift, player->transform().position(), keepClear)) {
        body->addForce(eng::axis::forward * dt * force);
        return;
    }
    // Giving way: no push on; astern while still closing in, and aside, away from the player's
    // side of the drift line (to +x when the player is dead ahead).
    const eng::Vec3 toPlayer = player->transform().position() - here;
    eng::Vec3 side = drift * glm::dot(toPlayer, drift) - toPlayer;
    side.y = 0;
    const float sideLength = glm::length(side);
    side = sideLength > 1e-3f ? side / sideLength : eng::axis::right;
    const float push = std::fabs(force) * dt;
    eng::Vec3 steer = side * push;
    if (glm::dot(body->velocity(), drift) > 0) steer -= drift * push;
    body->addForce(steer);
}

void FisherBoat::describe(eng::TypeBuilder<FisherBoat>& type) {
    type.field("force", &FisherBoat::force).field("keepClear", &FisherBoat::keepClear);
}

}  // namespace game
