/*
 * Builds and empties the rows of a scroll list. AddItem copies the template, fills the copy
 * through its ItemView and only then hangs it under the content object. ClearList destroys the
 * content's children and restarts the count that ItemCount reports.
 */
#include "game/promo/InHouseAdScrollController.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "game/promo/ItemView.h"

namespace game {

void InHouseAdScrollController::AddItem(const ItemContainer& itemData) {
    if (!_itemPrefab || !_fitter) {
        eng::logWarning("MoreAppsPage: the list has no row template or no content object; row skipped");
        return;
    }
    eng::SceneObject* row = engine().instantiate(_itemPrefab->object());
    ItemView* view = row ? row->get<ItemView>() : nullptr;
    if (!view) {
        eng::logWarning("MoreAppsPage: the row template carries no ItemView; row skipped");
        // The copy already exists by now, so a row that cannot be filled is destroyed instead of
        // being left in the scene.
        if (row) row->destroy();
        return;
    }
    if (view->btn) {
        eng::logInfo(view->btn->object().name() + " (Button)");
        if (itemData.btnAction) view->btn->addClickListener(itemData.btnAction);
    }
    if (view->appName) view->appName->text = itemData.appName;
    // Without a sprite the row keeps the template's own picture.
    if (view->icon && itemData.sprite) view->icon->picture = itemData.sprite;
    row->setParent(&_fitter->object(), true);
    // Set after the parent, so the row's scale within the list is 1 whatever setParent left.
    row->transform().setLocalScale({1, 1, 1});
    row->setActive(true);
    ++_itemCount;
}

void InHouseAdScrollController::ClearList() {
    _itemCount = 0;
    if (!_fitter) return;
    eng::SceneObject& content = _fitter->object();
    for (std::size_t i = 0; i < content.childCount(); ++i) content.child(i)->destroy();
}

void InHouseAdScrollController::describe(eng::TypeBuilder<InHouseAdScrollController>& type) {
    type.field("_itemPrefab", &InHouseAdScrollController::_itemPrefab)
        .field("_fitter", &InHouseAdScrollController::_fitter)
        .field("_itemCount", &InHouseAdScrollController::_itemCount);
}

}  // namespace game
