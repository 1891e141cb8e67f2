#pragma once
// The play camera: late in every frame it picks a pivot carried by the player's craft (by the
// camera-button count and the course player's win and loss flags) and glides behind and above it,
// turning the short way round. The camera button cycles centre, right, up, left and then stays on
// the left pivot.

#include <string>

#include "engine/core/Behaviour.h"

namespace eng {
class SceneObject;
}

namespace game {

class SmoothFollowCS : public eng::Behaviour {
public:
    // Registers the designer fields and handlers under the type's scene name.
    static void describe(eng::TypeBuilder<SmoothFollowCS>& type);

    // ---- Designer fields ------------------------------------------------------------------
    eng::Ref<eng::SceneObject> target;  // the object followed; chosen again every frame
    float distance = 10;                 // metres behind the target, horizontally
    float height = 5;                    // metres above the target
    float heightDamping = 2;             // height follow rate per second
    float rotationDamping = 3;           // yaw follow rate per second
    float speed = 1;                     // kept for the scene; not used

    void onLateFrame() override;

    // The tag of the pivot the camera follows for these values, or "" when none of the tests
    // match (the camera then keeps its last target).
    static std::string pivotTagFor(int pivotChange, int winningCamera, int losingCamera);

private:
    std::string targetTag_;  // the tag the current target was chosen by
};

}  // namespace game
