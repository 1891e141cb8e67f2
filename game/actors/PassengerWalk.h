#pragma once
// What the boarding and the leaving passenger share: the walk to their goal. A passenger stands
// until its signal (a game-state flag raised by a boat stop) is up, then turns to the goal, walks
// straight at it and, on the spot, takes the goal's facing, goes idle and lowers the signal. The
// signal is shared: every passenger of a kind walks with it, and the first on its spot stops
// them all until a later stop raises it again.

#include "engine/core/Behaviour.h"

namespace eng {
class SceneObject;
}

namespace game {

class RuntimeLevls;

class PassengerWalk : public eng::Behaviour {
public:
    // ---- Designer fields (both kinds) -----------------------------------------------------
    eng::Ref<eng::SceneObject> target;      // walk goal; found by its tag before the first frame
    float speed = 1.5f;                     // metres per second, >= 0
    eng::Ref<eng::SceneObject> playercar;   // the player's craft (tagged "Player"); found before the first frame
    eng::Ref<RuntimeLevls> _runtimechilds;  // the level's run-time objects (the boarding kind swaps two)

protected:
    // goalTag: the tag of the walk goal.
    void findGoal(const char* goalTag);
    // One frame of the walk while the signal is up; lowers it on the goal's spot.
    void walk(bool& signal);
};

}  // namespace game
