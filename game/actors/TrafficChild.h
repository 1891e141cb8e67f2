#pragma once
// Keeps its object riding on the player's craft (the object tagged "Player"): late in every frame
// the object goes under the craft and onto its position, so a marker, a light or a load travels
// with whatever craft carries the tag.

#include "engine/core/Behaviour.h"
#include "game/actors/TaggedObject.h"

namespace eng {
class SceneObject;
}

namespace game {

class TrafficChild : public eng::Behaviour {
public:
    // Registers the designer fields and handlers under the type's scene name.
    static void describe(eng::TypeBuilder<TrafficChild>& type);

    // ---- Designer fields ------------------------------------------------------------------
    eng::Ref<eng::SceneObject> parent;    // the craft carried on: the object tagged "Player", every frame
    eng::Ref<eng::SceneObject> position;  // kept for the scene; not used

    void onLateFrame() override;

private:
    TaggedObject player_{"Player"};
};

}  // namespace game
