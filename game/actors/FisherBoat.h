#pragma once
// A drifting fishing boat of the scenery: pushed steadily along the world's forward axis,
// whichever way it faces. It keeps clear of the player's boat: with the player ahead of its drift
// and nearer than `keepClear`, it stops pushing on, backs off and slides aside instead, so it
// never runs into a boat that is holding still at a fishing spot.

#include "engine/core/Behaviour.h"
#include "engine/core/Maths.h"

namespace eng {
class SceneObject;
}

namespace game {

class FisherBoat : public eng::Behaviour {
public:
    // Registers the designer fields and handlers under the type's scene name.
    static void describe(eng::TypeBuilder<FisherBoat>& type);

    float force = 0;       // newtons of push per second of play along world +z (negative: towards -z)
    float keepClear = 14;  // metres kept between this boat and the player's ahead of it; 0: none

    void onFrame() override;

    // Whether a boat at `from`, drifting along `drift` (a unit vector), must give way to a player's
    // boat at `player`: the player lies ahead of the drift within `keepClear`. Heights are ignored.
    static bool givesWay(const eng::Vec3& from, const eng::Vec3& drift, const eng::Vec3& player, float keepClear);

private:
    eng::SceneObject* playerBoat();

    eng::Ref<eng::SceneObject> player_;  // the object tagged "Player", looked up again once gone
    double nextLookup_ = 0;              // unscaled seconds of play before the next look-up
    bool warned_ = false;
};

}  // namespace game
