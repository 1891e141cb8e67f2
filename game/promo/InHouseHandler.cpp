/*
 * Fills the more-apps list in two stages: built-in rows at once, then rows from a versioned
 * descriptor kept on disk and refreshed from the network. At start a cached descriptor that parses
 * is shown first and then checked for a newer version; otherwise the download runs straight away.
 * An accepted download goes to the cache file and _currentDesc and ends in updateUI, which fetches
 * icons and rebuilds the rows. These routines share _currentDesc and _updatesChecked, and add rows
 * through the InHouseAdScrollController on the same object.
 */
#include "game/promo/InHouseHandler.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/JsonDocument.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/io/Files.h"
#include "engine/net/NetSystem.h"
#include "engine/services/LinkOpener.h"
#include "engine/ui/Button.h"
#include "game/promo/InHouseAdScrollController.h"
#include "game/promo/ItemLoader.h"
#include "game/promo/RoutineWithResult.h"
#include "game/promo/Utils2.h"
#include "game/audio/AudioScript.h"
#include "game/kit/ScreenKit.h"

// Section index
//   1. Descriptor: parsing, the cache, downloads
//   2. The list
//   3. Buttons and start

namespace game {

namespace {

constexpr const char* kWho = "MoreAppsPage";

// A member that is there must be a text; a missing one reads as empty.
bool textMember(const nlohmann::json& node, const char* key, std::string& out) {
    const nlohmann::json* m = eng::JsonDocument::member(node, key);
    return !m || eng::JsonDocument::text(m, out);
}

// A timeout of zero or less falls back to 20 seconds. The connect limit never exceeds the total: a
// total of 20 gives 10, a total of 6 gives 6.
eng::WebRequestOptions downloadOptions(std::size_t maxBytes, float timeoutSeconds) {
    eng::WebRequestOptions o;
    o.maxBodyBytes = maxBytes;
    o.totalTimeoutSeconds = timeoutSeconds > 0 ? timeoutSeconds : 20;
    o.connectTimeoutSeconds = std::min(10.0, o.totalTimeoutSeconds);
    o.lowSpeedSeconds = 10;
    return o;
}

}  // namespace

// ---- 1. Descriptor: parsing, the cache, downloads ----------------------------------------------

bool InHouseHandler::parseItem(const nlohmann::json& node, AppItem& out) {
    if (!node.is_object()) return false;
    return textMember(node, "AppTitle", out.AppTitle) && textMember(node, "IconUrl", out.IconUrl) &&
           textMember(node, "Id", out.Id);
}

// All or nothing: one malformed entry rejects the whole descriptor, so a caller never gets a
// partial list. A missing list is accepted and gives zero apps.
std::optional<InHouseAdDescriptor> InHouseHandler::parseResponse(std::string_view json) {
    nlohmann::json doc;
    std::string why;
    if (!eng::JsonDocument::parse(json, doc, why) || !doc.is_object()) {
        eng::logError("MoreAppsPage: Json parse error");
        return std::nullopt;
    }
    InHouseAdDescriptor desc;
    // A version that is missing, not a whole number or beyond int reads as 0.
    int version = 0;
    if (eng::JsonDocument::whole(eng::JsonDocument::member(doc, KEY_VERSION), std::numeric_limits<int>::min(),
                                 std::numeric_limits<int>::max(), version))
        desc.Version = version;
    if (const nlohmann::json* list = eng::JsonDocument::member(doc, std::string(KEY_APPLIST) + KEY_ANDROID)) {
        if (!list->is_array()) {
            eng::logError("MoreAppsPage: Json parse error");
            return std::nullopt;
        }
        for (const nlohmann::json& element : *list) {
            AppItem item;
            if (!parseItem(element, item)) {
                eng::logError("MoreAppsPage: Json parse error");
                return std::nullopt;
            }
            desc.Items.push_back(std::move(item));
        }
    }
    // Counted from the parsed entries, so an index from 0 up to AppsCount - 1 is valid in Items.
    desc.AppsCount = static_cast<int>(desc.Items.size());
    return desc;
}

// The old descriptor is dropped first, so an unreadable or malformed file leaves _currentDesc
// empty, which onFirstFrame takes as a first-time load.
void InHouseHandler::loadConfig() {
    _currentDesc.reset();
    std::optional<std::string> text = eng::Files::readText(Utils2::GetSettingsFilePath(folder()));
    if (text) _currentDesc = parseResponse(*text);
}

void InHouseHandler::checkForUpdates() {
    // Set before the download so that the updateUI it leads to starts no second check.
    _updatesChecked = true;
    startRoutine(DownloadJsonDescriptor());
}

// Without a location or a network system, or after a failed request, the list and the cache stay
// as they are.
eng::Routine InHouseHandler::DownloadJsonDescriptor() {
    const std::string url = descriptorUrl();
    eng::NetSystem* net = engine().system<eng::NetSystem>();
    if (url.empty() || !net) {
        eng::logWarning(url.empty() ? "MoreAppsPage: the build sets no descriptor location; nothing is downloaded"
                                    : "MoreAppsPage: no network system in this run; nothing is downloaded");
        co_return;
    }
    auto request = net->get(url, downloadOptions(kMaxDescriptorBytes, downloadTimeoutSeconds));
    co_await request->untilDone();
    eng::logInfo(url);
    if (request->error().empty()) {
        if (logOn) eng::logInfo("MoreAppsPage: Descriptor downloaded");
        co_await updateMoreAppsPage(request->text());
    } else {
        eng::logError("MoreAppsPage: WWW error: " + request->error());
    }
}

// Decides whether a downloaded descriptor replaces the cached one. It is parsed before anything on
// disk is touched, so a malformed download leaves the cache intact. The text is taken by value so
// that the routine owns it across its waits.
eng::Routine InHouseHandler::updateMoreAppsPage(std::string responseJson) {
    std::optional<InHouseAdDescriptor> desc = parseResponse(responseJson);
    if (!desc) {
        eng::logError("MoreAppsPage: Error parsing downloaded descriptor file");
        co_return;
    }
    const std::string dir = folder();
    bool forceReplace = false;
    if (Utils2::ConfigFileExists(dir) && _currentDesc) {
        eng::logInfo("Version\t" + std::to_string(desc->Version));
        // An equal version counts as old: with version 3 cached, a downloaded 3 stops here and a 4
        // goes on.
        if (_currentDesc->Version >= desc->Version) {
            if (logOn) eng::logInfo("MoreAppsPage: Downloaded version is not new.");
            co_return;
        }
        // Icons are stored by index, so a shorter list would leave files past its end: going from
        // 5 apps to 3 removes icons 3 and 4.
        for (int i = desc->AppsCount; i < _currentDesc->AppsCount; ++i) {
            std::string icon = Utils2::GetImagePath(dir, i);
            if (eng::Files::exists(icon)) eng::Files::remove(icon);
        }
        // The same index may now stand for another app, so icons still on disk must not be reused.
        forceReplace = true;
    } else {
        if (logOn) eng::logInfo("MoreAppsPage: First time file load");
        // Icons left beside a cache that did not parse may belong to other apps: fetch them again.
        forceReplace = Utils2::ConfigFileExists(dir);
    }
    eng::Files::writeAtomic(Utils2::GetSettingsFilePath(dir), responseJson);  // logs its own failure
    // Must come before updateUI, because that routine and downloadImage read _currentDesc. A
    // failed write above does not keep the new list from being shown in this run.
    _currentDesc = std::move(desc);
    co_await updateUI(forceReplace);
}

// Downloads one icon, checks it and stores it under its index. True means the file was written; a
// failed request, a refused picture or a failed write gives false.
eng::RoutineOf<bool> InHouseHandler::downloadImage(int index) {
    eng::NetSystem* net = engine().system<eng::NetSystem>();
    if (!_currentDesc || index < 0 || index >= _currentDesc->AppsCount || !net) co_return false;
    const std::string url = _currentDesc->Items[static_cast<std::size_t>(index)].IconUrl;
    auto request = net->get(url, downloadOptions(kMaxIconBytes, downloadTimeoutSeconds));
    co_await request->untilDone();
    if (!request->error().empty()) {
        eng::logError("MoreAppsPage: WWW error: " + request->error());
        co_return false;
    }
    std::string why;
    if (!Utils2::isAcceptableIcon(request->bytes(), why)) {
        eng::logError("MoreAppsPage: icon " + std::to_string(index) + " refused: " + why);
        co_return false;
    }
    co_return eng::Files::writeAtomic(Utils2::GetImagePath(folder(), index), request->bytes());
}

// ---- 2. The list --------------------------------------------------------------------------------

void InHouseHandler::loadStaticItems() {
    auto* loader = object().get<ItemLoader>();
    if (!loader) return;
    if (auto* controller = object().get<InHouseAdScrollController>()) {
        for (const ItemElement& e : loader->AndroidApps)
            controller->AddItem({e.AppIcon, e.AppName, getBtnAction(e.AppId)});
    } else {
        eng::logWarning("MoreAppsPage: no InHouseAdScrollController beside the handler; built-in rows skipped");
    }
    showButtonIfRows();
    // The built-in rows are only needed once.
    startRoutine(removeItemLoaderLater());
}

eng::Routine InHouseHandler::removeItemLoaderLater() {
    co_await eng::WaitSeconds{0.1f};
    // Looked up again after the wait, since the loader may be gone by then.
    if (auto* loader = object().get<ItemLoader>()) engine().destroy(*loader);
}

// Rebuilds the list from _currentDesc, fetching icons one after another. An app whose icon cannot
// be fetched gets no row, and the others go on.
eng::Routine InHouseHandler::updateUI(bool forceReplace) {
    if (!_currentDesc) {
        eng::logError("MoreAppsPage: desciptor is NULL");
        co_return;
    }
    auto* controller = object().get<InHouseAdScrollController>();
    if (!controller) {
        eng::logWarning("MoreAppsPage: no InHouseAdScrollController beside the handler; the list is not built");
        co_return;
    }
    const InHouseAdDescriptor desc = *_currentDesc;  // a download may replace it while icons load
    const std::string dir = folder();
    bool cleared = false;
    for (int i = 0; i < desc.AppsCount; ++i) {
        if (!iconCached(i) || forceReplace) {
            RoutineWithResult<bool> icon(*this, downloadImage(i));
            co_await icon.routine();
            if (!icon.result()) {
                eng::logError("MoreAppsPage: Failded to load image");
                continue;
            }
        }
        // The old rows, built-in ones included, stay until the first new row is ready. With three
        // apps whose icons all fail, nothing is cleared; if only the first fails, the list is
        // cleared at index 1 and ends with two rows.
        if (!cleared) {
            controller->ClearList();
            cleared = true;
        }
        const AppItem& item = desc.Items[static_cast<std::size_t>(i)];
        controller->AddItem({Utils2::GetSprite(dir, i), item.AppTitle, getBtnAction(item.Id)});
    }
    showButtonIfRows();
    // Only the pass over the cached list gets here with both flags false, so the version check
    // starts after the cached rows are up.
    if (!forceReplace && !_updatesChecked) checkForUpdates();
}

std::function<void()> InHouseHandler::getBtnAction(const std::string& id) {
    // The action captures the engine, the sound player and the id but not this handler, so a press
    // does not touch the handler's members.
    eng::Engine* eng = &engine();
    AudioScript* sound = sound_;
    return [eng, sound, id] {
        ScreenKit::click(sound);
        if (!eng::LinkOpener::isValidApplicationId(id)) {
            eng::logWarning("MoreAppsPage: store id \"" + id + "\" is not an application id; the store is not opened");
            return;
        }
        ScreenKit::openLink(*eng, "market://details?id=" + id, kWho);
    };
}

// ---- 3. Buttons and start -----------------------------------------------------------------------

void InHouseHandler::ShowPage() {
    ScreenKit::click(sound_);
    if (!page) {
        eng::logWarning("MoreAppsPage: no page panel set; nothing to open");
        return;
    }
    ScreenKit::scaleIn(engine(), page, true);
}

void InHouseHandler::HidePage() {
    ScreenKit::click(sound_);
    ScreenKit::scaleTo(engine(), page, {0, 0, 0}, true);
}

void InHouseHandler::onFirstFrame() {
    // Comes before loadStaticItems because getBtnAction copies this pointer into the row's action;
    // rows built earlier would keep the old value.
    sound_ = ScreenKit::soundPlayer(engine(), "Main Camera", kWho);
    if (_moreAppsBtn) ScreenKit::show(&_moreAppsBtn->object(), false);
    loadStaticItems();
    const std::string dir = folder();
    if (dir.empty()) {
        eng::logWarning("MoreAppsPage: no persistent data folder in this run; only the built-in rows are shown");
        return;
    }
    if (Utils2::ConfigFileExists(dir)) loadConfig();
    if (_currentDesc) startRoutine(updateUI(false));
    else checkForUpdates();  // no cache, or one that does not parse: a first-time load
    if (logOn) eng::logInfo("MoreAppsPage: data path: " + Utils2::GetSettingsFilePath(dir));
}

std::string InHouseHandler::folder() const { return engine().persistentFolder(); }

std::string InHouseHandler::descriptorUrl() const {
    // A location set in the scene wins over the build setting.
    return configFileUrl.empty() ? ScreenKit::buildSetting(engine(), "promo.descriptorUrl") : configFileUrl;
}

// A file that exists but cannot be read or fails the icon check counts as not cached, so updateUI
// downloads it again.
bool InHouseHandler::iconCached(int index) const {
    std::optional<std::vector<std::uint8_t>> bytes;
    const std::string path = Utils2::GetImagePath(folder(), index);
    if (!eng::Files::exists(path) || !(bytes = eng::Files::readBytes(path))) return false;
    std::string why;
    return Utils2::isAcceptableIcon(*bytes, why);
}

// Runs after the built-in rows and again after the descriptor's rows, so either source is enough
// to reveal the button that onFirstFrame hid.
void InHouseHandler::showButtonIfRows() {
    auto* controller = object().get<InHouseAdScrollController>();
    if (_moreAppsBtn && controller && controller->ItemCount() > 0) ScreenKit::show(&_moreAppsBtn->object(), true);
}

void InHouseHandler::describe(eng::TypeBuilder<InHouseHandler>& type) {
    type.field("configFileUrl", &InHouseHandler::configFileUrl)
        .field("logOn", &InHouseHandler::logOn)
        .field("_moreAppsBtn", &InHouseHandler::_moreAppsBtn)
        .field("page", &InHouseHandler::page)
        .field("downloadTimeoutSeconds", &InHouseHandler::downloadTimeoutSeconds)
        .handler("ShowPage", &InHouseHandler::ShowPage)
        .handler("HidePage", &InHouseHandler::HidePage);
}

}  // namespace game
