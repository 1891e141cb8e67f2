#include "game/actors/TaggedObject.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace game {

eng::SceneObject* TaggedObject::find(eng::Engine& engine) {
    eng::SceneObject* o = kept_;
    if (o && o->hasTag(tag_) && o->activeInHierarchy()) return o;
    const std::uint64_t structure = engine.structureVersion();
    const std::uint64_t state = eng::SceneObject::stateClock();
    // Tags change without moving the clocks, so a kept object that lost its tag is always a reason
    // to look again.
    if (!o && structure == missStructure_ && state == missState_) return nullptr;
    o = engine.findWithTag(tag_);
    kept_ = o;
    missStructure_ = o ? ~0ull : structure;
    missState_ = o ? ~0ull : state;
    return o;
}

}  // namespace game
