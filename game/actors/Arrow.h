#pragma once
// A guide arrow pointing at the course's ring (the object tagged "ring", found once at start).

#include "engine/core/Behaviour.h"

namespace eng {
class SceneObject;
}

namespace game {

class Arrow : public eng::Behaviour {
public:
    // Registers the designer fields and handlers under the type's scene name.
    static void describe(eng::TypeBuilder<Arrow>& type);

    eng::Ref<eng::SceneObject> target;  // the ring; found before the first frame

    void onFirstFrame() override;
    void onFrame() override;
};

}  // namespace game
