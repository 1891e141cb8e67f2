#pragma once
// Once told to go (getMove, set at the end of a course), moves its object straight towards the
// object tagged "NK3" at a steady speed and stops there.

#include "engine/core/Behaviour.h"

namespace eng {
class SceneObject;
}

namespace game {

class SetAquiraim : public eng::Behaviour {
public:
    // Registers the designer fields and handlers under the type's scene name.
    static void describe(eng::TypeBuilder<SetAquiraim>& type);

    float speed = 0;        // metres per second towards the goal, >= 0
    bool getMove = false;   // moving; set by the end-of-course handler

    void onFirstFrame() override;
    void onFrame() override;

    eng::SceneObject* goal() const { return target; }

private:
    eng::Ref<eng::SceneObject> target;
};

}  // namespace game
