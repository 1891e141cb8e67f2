/*
 * The counterpart of DesktopOnly: its object stays active on phones and is switched off once on
 * anything else.
 */
#include "game/kit/PhoneOnly.h"

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"

namespace game {

void PhoneOnly::onFirstFrame() {
    if (engine().input().platform() != eng::Platform::Phone) object().setActive(false);
}

void PhoneOnly::describe(eng::TypeBuilder<PhoneOnly>&) {}

}  // namespace game
