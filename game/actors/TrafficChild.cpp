/*
 * Finds the tagged craft late in the frame, then reparents and moves the object only where
 * something differs.
 */
#include "game/actors/TrafficChild.h"

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"

namespace game {

void TrafficChild::onLateFrame() {
    parent = player_.find(engine());
    eng::SceneObject* craft = parent;
    // Going under itself or its own descendant would close a loop in the hierarchy.
    if (!craft || craft == &object() || craft->isChildOf(object())) return;
    if (object().parent() != craft) object().setParent(craft, true);
    const eng::Vec3 at = craft->transform().position();
    if (transform().position() != at) transform().setPosition(at);
}

void TrafficChild::describe(eng::TypeBuilder<TrafficChild>& type) {
    type.field("parent", &TrafficChild::parent).field("position", &TrafficChild::position);
}

}  // namespace game
