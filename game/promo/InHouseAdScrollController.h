#pragma once
// The rows of the more-apps list: each row is a copy of the row template, made a child of the
// list's content object, which the scroll list stacks and grows.

#include "engine/core/Behaviour.h"
#include "game/promo/ItemContainer.h"

namespace eng {
class UiImage;
class UiRect;
}  // namespace eng

namespace game {

class InHouseAdScrollController : public eng::Behaviour {
public:
    static void describe(eng::TypeBuilder<InHouseAdScrollController>& type);

    eng::Ref<eng::UiImage> _itemPrefab;  // the row template (kept hidden); it carries an ItemView
    eng::Ref<eng::UiRect> _fitter;       // the list's content object: rows become its children
    int _itemCount = 0;                   // rows added since the last clear

    void AddItem(const ItemContainer& itemData);
    // Removes every row (every direct child of the content object).
    void ClearList();
    int ItemCount() const { return _itemCount; }
};

}  // namespace game
