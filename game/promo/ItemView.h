#pragma once
// One row of the more-apps list, on the row template: its icon, its name and its button.

#include "engine/core/Behaviour.h"

namespace eng {
class Button;
class Text;
class UiImage;
}  // namespace eng

namespace game {

class ItemView : public eng::Behaviour {
public:
    static void describe(eng::TypeBuilder<ItemView>& type);

    eng::Ref<eng::UiImage> icon;  // the app's icon
    eng::Ref<eng::Text> appName;  // the app's name
    eng::Ref<eng::Button> btn;    // a tap opens the app's store page
};

}  // namespace game
