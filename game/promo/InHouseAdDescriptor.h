#pragma once
// The promotion descriptor: which of our other apps the more-apps page lists, as the promotion
// server publishes it, and the version that decides whether a download replaces the cache.

#include <string>
#include <vector>

namespace game {

// One promoted app.
struct AppItem {
    std::string AppTitle;  // name shown beside the icon
    std::string IconUrl;   // where the icon PNG is downloaded from
    std::string Id;        // store id of the app ("com.example.game")
};

struct InHouseAdDescriptor {
    int Version = 0;    // a download replaces the cache only when its version is higher
    int AppsCount = 0;  // entries in Items
    std::vector<AppItem> Items;  // in display order
};

}  // namespace game
