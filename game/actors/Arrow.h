#pragma once
// A guide arrow pointing at the course's ring (the object tagged "ring", found once at start).

#include "engine/core/Behaviour.h"

namespace eng {
class SceneObject;
}

namespace game {

class Arrow : public eng::Behaviour {
public:
    eng::SceneObject* target = nullptr;  // the ring; found before the first frame

    void onFirstFrame() override;
    void onFrame() override;
};

}  // namespace game
