#pragma once
// The more-apps rows built into a scene, shown until the promotion descriptor's apps are at hand.
// Each element is written in the scene as [icon asset, name, store id]:
//
//   "AndroidApps": [[{"asset": "textures/ui/app_rivers.png"}, "River Run", "com.example.rivers"]]

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Registry.h"

namespace eng {
class Picture;
}

namespace game {

struct ItemElement {
    std::shared_ptr<eng::Picture> AppIcon;
    std::string AppName;
    std::string AppId;  // store id
};

class ItemLoader : public eng::Behaviour {
public:
    static void describe(eng::TypeBuilder<ItemLoader>& type);

    std::vector<ItemElement> AndroidApps;  // the rows of this platform, in order
    std::vector<ItemElement> IosApps;      // the other platform's rows; not shown here
};

}  // namespace game

namespace eng {
template <>
struct FieldCodec<game::ItemElement> {
    static constexpr const char* kind = "app";
    static bool decode(const FieldValue& v, game::ItemElement& out, FieldContext& ctx);
    static FieldValue encode(const game::ItemElement& e);
};
}  // namespace eng
