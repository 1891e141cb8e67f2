/*
 * Registers the two built-in row lists as scene fields and converts a row between its three-part
 * list form and an ItemElement. decode and encode mirror each other, so a change to the order or
 * number of parts must be made in both.
 */
#include "game/promo/ItemLoader.h"

#include "engine/ui/Picture.h"

namespace game {

void ItemLoader::describe(eng::TypeBuilder<ItemLoader>& type) {
    type.field("AndroidApps", &ItemLoader::AndroidApps).field("IosApps", &ItemLoader::IosApps);
}

}  // namespace game

namespace eng {

bool FieldCodec<game::ItemElement>::decode(const FieldValue& v, game::ItemElement& out, FieldContext& ctx) {
    if (!v.isList() || v.list().size() != 3) {
        ctx.error = "expected [icon asset, name, store id]";
        return false;
    }
    const FieldList& parts = v.list();
    // Filled aside and moved into out only at the end, so a refused row leaves out unchanged.
    game::ItemElement e;
    if (!FieldCodec<std::shared_ptr<Picture>>::decode(parts[0], e.AppIcon, ctx)) return false;
    if (!parts[1].isText() || !parts[2].isText()) {
        ctx.error = "expected [icon asset, name, store id] with texts for the name and the id";
        return false;
    }
    e.AppName = parts[1].text();
    e.AppId = parts[2].text();
    out = std::move(e);
    return true;
}

FieldValue FieldCodec<game::ItemElement>::encode(const game::ItemElement& e) {
    return FieldList{FieldCodec<std::shared_ptr<Picture>>::encode(e.AppIcon), e.AppName, e.AppId};
}

}  // namespace eng
