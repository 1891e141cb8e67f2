#pragma once
// One row for the more-apps list: its icon, its name and what a tap on it does.

#include <functional>
#include <memory>
#include <string>

namespace eng {
class Picture;
}

namespace game {

struct ItemContainer {
    std::shared_ptr<eng::Picture> sprite;  // the icon; null shows the row's template picture
    std::string appName;
    std::function<void()> btnAction;  // run on a tap; may be empty
};

}  // namespace game
