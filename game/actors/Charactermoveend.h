#pragma once
// A boarding passenger: once a boat stop raises the boarding signal it walks to the craft's door
// (the object tagged "BusDoor"). Reaching the door's trigger it swaps the level's run-time objects
// (the stop's entry off, the next entry on), releases the craft held at the stop, and goes aboard.

#include "game/actors/PassengerWalk.h"

namespace eng {
class Collider;
}

namespace game {

class Charactermoveend : public PassengerWalk {
public:
    // Registers the designer fields and handlers under the type's scene name.
    static void describe(eng::TypeBuilder<Charactermoveend>& type);

    void onFirstFrame() override;
    void onFrame() override;
    void onTriggerEnter(eng::Collider& other) override;
};

}  // namespace game
