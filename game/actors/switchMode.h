#pragma once
// Switches between driving the boat and walking about: holding "1" hands the boat back to physics
// and its drive, with the boat camera; holding "2" parks the boat, hides the boat camera and puts
// the walking character at its start point. With both keys held, walking wins. On a phone, two
// buttons do the same: GoAshore as "2", BackToBoat as "1". The boat's on-screen controls, when
// the scene names them, show only while the boat is driven.

#include "engine/core/Behaviour.h"

namespace eng {
class SceneObject;
}

namespace game {

class switchMode : public eng::Behaviour {
public:
    // Registers the designer fields and handlers under the type's scene name.
    static void describe(eng::TypeBuilder<switchMode>& type);

    eng::Ref<eng::SceneObject> boat;            // the boat: its rigid body and drive are switched
    eng::Ref<eng::SceneObject> boatCamera;      // camera shown while driving
    eng::Ref<eng::SceneObject> player;          // the walking character
    eng::Ref<eng::SceneObject> playerStartPos;  // where the character starts walking
    eng::Ref<eng::SceneObject> boatControls;    // the boat's buttons, hidden while walking; optional

    void onFrame() override;

    // ---- Handlers -------------------------------------------------------------------------
    void BackToBoat();
    void GoAshore();

private:
    void drive(bool on);
};

}  // namespace game
