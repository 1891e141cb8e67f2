/*
 * Deactivates its whole object on any platform other than desktop, once, and does nothing after
 * the first frame.
 */
#include "game/kit/DesktopOnly.h"

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"

namespace game {

void DesktopOnly::onFirstFrame() {
    if (engine().input().platform() != eng::Platform::Desktop) object().setActive(false);
}

void DesktopOnly::describe(eng::TypeBuilder<DesktopOnly>&) {}

}  // namespace game
