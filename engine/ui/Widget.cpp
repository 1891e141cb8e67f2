/*
 * Works out a widget's screen rectangle afresh on each call from the current screen size, empty
 * without a placement.
 */
#include "engine/ui/Widget.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiRect.h"

namespace eng {

ScreenRect Widget::screenRect() const {
    const Input& in = engine().input();
    UiPlacement p;
    if (!UiRect::placementOf(object(), in.screenWidth(), in.screenHeight(), p)) return {};
    return p.screen();
}

}  // namespace eng
