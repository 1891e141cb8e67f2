/*
 * Fits a promotion panel to its anchors once and serves its two buttons. Both handlers play the
 * click first and end by hiding the object this component sits on; Get tries the store link in
 * between.
 */
#include "game/promo/InHouseFullAdSetter.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/services/LinkOpener.h"
#include "engine/ui/UiRect.h"
#include "game/kit/ScreenKit.h"

namespace game {

void InHouseFullAdSetter::onFirstFrame() {
    if (!ad) {
        eng::logWarning("InHouseFullAdSetter: no panel rectangle set; the promotion panel keeps its size");
        return;
    }
    ad->anchoredPosition = {0, 0};
    // The size delta is added to the span of the anchors, so zero makes the panel exactly as large
    // as that span.
    ad->sizeDelta = {0, 0};
}

void InHouseFullAdSetter::Get() {
    ScreenKit::click(ScreenKit::soundPlayer(engine(), "Main Camera", "InHouseFullAdSetter"));
    if (eng::LinkOpener::isValidApplicationId(appId))
        ScreenKit::openLink(engine(), "market://details?id=" + appId, "InHouseFullAdSetter");
    else
        eng::logWarning("InHouseFullAdSetter: store id \"" + appId + "\" is not an application id; the store is not opened");
    // Reached on both branches: a refused store id still closes the panel.
    ScreenKit::show(&object(), false);
}

void InHouseFullAdSetter::Close() {
    ScreenKit::click(ScreenKit::soundPlayer(engine(), "Main Camera", "InHouseFullAdSetter"));
    ScreenKit::show(&object(), false);
}

void InHouseFullAdSetter::describe(eng::TypeBuilder<InHouseFullAdSetter>& type) {
    type.field("ad", &InHouseFullAdSetter::ad)
        .field("appId", &InHouseFullAdSetter::appId)
        .handler("Get", &InHouseFullAdSetter::Get)
        .handler("Close", &InHouseFullAdSetter::Close);
}

}  // namespace game
