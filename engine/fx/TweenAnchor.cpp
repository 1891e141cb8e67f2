/*
 * Losing the anchor cancels its object's tweens, if a tween system exists.
 */
#include "engine/fx/TweenAnchor.h"

#include "engine/core/Engine.h"
#include "engine/fx/TweenSystem.h"

namespace eng {

void TweenAnchor::onDetached() {
    if (auto* s = engine().system<TweenSystem>()) s->cancelAll(object());
}

}  // namespace eng
