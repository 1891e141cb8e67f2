#pragma once
// The more-apps page: a list of our other apps that starts from the rows built into the scene, is
// replaced by the apps of the cached promotion descriptor once their icons are at hand, and is
// rebuilt when the promotion server publishes a newer descriptor. The more-apps button shows only
// once the list has rows.
//
// The descriptor is fetched from `configFileUrl` (or, when the scene leaves it empty, from the
// build's "promo.descriptorUrl" setting) at most once per run while a cache exists, and replaces
// the cache only when its version is higher. Downloads are bounded (size, time, scheme) and an
// icon is cached only when it decodes as a PNG of at most 1024 x 1024 pixels; cache files are
// replaced in one step, so a kill mid-write leaves the old file. A cache that does not parse is
// treated as no cache at all.
//
// Descriptor (JSON):
//   { "Version": 3,
//     "AppsList-Android": [ {"AppTitle": "Harbour Pilot", "IconUrl": "https://...", "Id": "com.example.x"} ] }

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <functional>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "game/promo/InHouseAdDescriptor.h"

namespace eng {
class Button;
class SceneObject;
}  // namespace eng

namespace game {

class AudioScript;

class InHouseHandler : public eng::Behaviour {
public:
    static void describe(eng::TypeBuilder<InHouseHandler>& type);

    static constexpr const char* KEY_VERSION = "Version";
    static constexpr const char* KEY_APPLIST = "AppsList";
    static constexpr const char* KEY_IOS = "-iOS";
    static constexpr const char* KEY_ANDROID = "-Android";

    // Largest descriptor and icon accepted, bytes; slower or longer downloads are given up.
    static constexpr std::size_t kMaxDescriptorBytes = 256u << 10;
    static constexpr std::size_t kMaxIconBytes = 1u << 20;

    // ---- Designer fields ------------------------------------------------------------------
    std::string configFileUrl;                 // descriptor location; empty: the build's setting
    bool logOn = false;                        // extra log lines
    eng::Ref<eng::Button> _moreAppsBtn;       // hidden until the list has rows
    eng::Ref<eng::SceneObject> page;          // the page's panel, opened by ShowPage
    float downloadTimeoutSeconds = 20;         // real seconds, > 0: a longer download is given up

    // ---- Descriptor -------------------------------------------------------------------------
    // The app of one list element; false when a member is there but is not a text.
    static bool parseItem(const nlohmann::json& node, AppItem& out);
    // The descriptor of a JSON text, or nothing (logged) when the text is not one.
    static std::optional<InHouseAdDescriptor> parseResponse(std::string_view json);
    void loadConfig();
    void checkForUpdates();
    eng::Routine DownloadJsonDescriptor();
    eng::Routine updateMoreAppsPage(std::string responseJson);
    eng::RoutineOf<bool> downloadImage(int index);

    // ---- List -------------------------------------------------------------------------------
    void loadStaticItems();
    eng::Routine updateUI(bool forceReplace);
    // Opens the store page of the app with this store id; ids that are not application ids are
    // refused with one line and never reach the link opener.
    std::function<void()> getBtnAction(const std::string& id);

    // ---- Buttons ----------------------------------------------------------------------------
    void ShowPage();
    void HidePage();

    void onFirstFrame() override;

    const std::optional<InHouseAdDescriptor>& currentDescriptor() const { return _currentDesc; }
    // Whether this run has asked the promotion server already (one ask per run).
    static bool updatesChecked() { return _updatesChecked; }
    // Forgets the ask, as a new run of the application does (tests of several runs in one process).
    static void forgetUpdateCheck() { _updatesChecked = false; }

private:
    std::string folder() const;
    std::string descriptorUrl() const;
    bool iconCached(int index) const;
    void showButtonIfRows();
    eng::Routine removeItemLoaderLater();

    std::optional<InHouseAdDescriptor> _currentDesc;
    eng::Ref<AudioScript> sound_;
    static inline bool _updatesChecked = false;
};

}  // namespace game
