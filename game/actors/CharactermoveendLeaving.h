#pragma once
// A leaving passenger: once a boat stop raises the leaving signal it walks off the craft to the
// object tagged "Destination". Reaching the destination's trigger wins the level; the destination
// loses its tag at once, so a second passenger touching it changes nothing.
//
// In a harbour run (a scene with a GameManger) the win is that run's stage clear; elsewhere it is
// recorded for the game-over screen, which follows.

#include "game/actors/PassengerWalk.h"

namespace eng {
class Collider;
}

namespace game {

class GameManger;

class CharactermoveendLeaving : public PassengerWalk {
public:
    // Registers the designer fields and handlers under the type's scene name.
    static void describe(eng::TypeBuilder<CharactermoveendLeaving>& type);

    void onFirstFrame() override;
    void onFrame() override;
    void onTriggerEnter(eng::Collider& other) override;

private:
    eng::Ref<GameManger> run_;  // the scene's run manager, if it has one
};

}  // namespace game
