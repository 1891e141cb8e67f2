#pragma once
// Keeps its object turned towards the enemy (the object tagged "Enemy") every frame.

#include "engine/core/Behaviour.h"

namespace eng {
class SceneObject;
}

namespace game {

class LookAt : public eng::Behaviour {
public:
    // Registers the designer fields and handlers under the type's scene name.
    static void describe(eng::TypeBuilder<LookAt>& type);

    static constexpr const char* kEnemyTag = "Enemy";

    eng::Ref<eng::SceneObject> target;  // the enemy; looked up again once it is gone or out of play

    void onFrame() override;
};

}  // namespace game
