/*
 * Binds a row's three references to the field names under which the engine's type registry knows
 * them.
 */
#include "game/promo/ItemView.h"

#include "engine/core/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace game {

void ItemView::describe(eng::TypeBuilder<ItemView>& type) {
    type.field("icon", &ItemView::icon).field("appName", &ItemView::appName).field("btn", &ItemView::btn);
}

}  // namespace game
