// The more-apps page: the descriptor's sequences (first run, cached run, newer, same, bad) played
// end to end against a loopback server through the real web requests, with the cache files
// checked byte for byte afterwards, and the refusals of what the server must not make us keep.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <chrono>
#include <thread>

#include "../screens/ScreenRig.h"
#include "LoopbackHttpServer.h"
#include "engine/core/SceneLoader.h"
#include "engine/io/Files.h"
#include "engine/net/NetSystem.h"
#include "engine/services/LinkOpener.h"
#include "engine/ui/Picture.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "game/promo/InHouseAdScrollController.h"
#include "game/promo/InHouseFullAdSetter.h"
#include "game/promo/InHouseHandler.h"
#include "game/promo/ItemLoader.h"
#include "game/promo/ItemView.h"
#include "game/promo/Utils2.h"

namespace game::test {
namespace {

namespace fs = std::filesystem;

// A PNG of side x side pixels, one colour, written by the engine's own image code's counterpart:
// the smallest valid file (stored, not compressed) so the test controls every byte.
std::string png(int side, std::uint8_t shade = 0x80) {
    auto crc = [](const std::string& data) {
        std::uint32_t c = 0xFFFFFFFFu;
        for (unsigned char ch : data) {
            c ^= ch;
            for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
        }
        return c ^ 0xFFFFFFFFu;
    };
    auto be32 = [](std::uint32_t v) {
        return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    };
    auto chunk = [&](const std::string& type, const std::string& data) {
        return be32(static_cast<std::uint32_t>(data.size())) + type + data + be32(crc(type + data));
    };
    std::string raw;
    for (int y = 0; y < side; ++y) {
        raw += '\0';  // no filter
        for (int x = 0; x < side; ++x) raw += std::string{char(shade), char(0x40), char(0xC0), char(0xFF)};
    }
    // zlib stream of stored blocks (at most 65535 bytes each) and its Adler-32.
    std::string z = "\x78\x01";
    for (std::size_t at = 0; at < raw.size() || at == 0;) {
        std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
        bool last = at + n == raw.size();
        z += char(last ? 1 : 0);
        z += char(n & 0xFF);
        z += char(n >> 8);
        z += char(~n & 0xFF);
        z += char((~n >> 8) & 0xFF);
        z += raw.substr(at, n);
        at += n;
        if (last) break;
    }
    std::uint32_t a = 1, b = 0;
    for (unsigned char ch : raw) {
        a = (a + ch) % 65521;
        b = (b + a) % 65521;
    }
    z += be32((b << 16) | a);
    std::string ihdr = be32(static_cast<std::uint32_t>(side)) + be32(static_cast<std::uint32_t>(side)) +
                       std::string{8, 6, 0, 0, 0};
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", z) + chunk("IEND", "");
}

std::string descriptor(int version, int apps, const std::string& iconBase) {
    std::string list;
    for (int i = 0; i < apps; ++i) {
        if (i) list += ", ";
        list += R"({"AppTitle": "App )" + std::to_string(i) + R"(", "IconUrl": ")" + iconBase + "/icon" +
                std::to_string(i) + R"(.png", "Id": "com.example.app)" + std::to_string(i) + R"("})";
    }
    return R"({"Version": )" + std::to_string(version) + R"(, "AppsList-Android": [)" + list +
           R"(], "AppsList-iOS": [{"AppTitle": "ignored"}]})";
}

std::optional<std::string> fileText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A page as a scene designer builds it: the handler, the list and (optionally) built-in rows on one
// object, a hidden row template, the list's content and the more-apps button.
std::string pageScene(const std::string& url, bool builtInRows) {
    std::string loader = builtInRows ? R"(, {"type": "ItemLoader", "fields": {"AndroidApps": [
        [{"asset": "textures/ui/app_rivers.png"}, "River Run", "com.example.seachase.rivers"],
        [{"asset": "textures/ui/app_harbour.png"}, "Harbour Pilot", "com.example.harbourpilot"]]}})"
                                     : "";
    return R"({"objects": [
      {"name": "Canvas", "tag": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "MoreApps", "components": [{"type": "UiRect"}, {"type": "Image"}, {"type": "Button"}]},
        {"name": "Template", "active": false, "components": [{"type": "UiRect"}, {"type": "Image"},
            {"type": "ItemView", "fields": {"icon": {"ref": "Canvas/Template/Icon", "component": "Image"},
                                            "appName": {"ref": "Canvas/Template/Name", "component": "Text"},
                                            "btn": {"ref": "Canvas/Template/Button", "component": "Button"}}}],
         "children": [
            {"name": "Icon", "components": [{"type": "UiRect"}, {"type": "Image"}]},
            {"name": "Name", "components": [{"type": "UiRect"}, {"type": "Text"}]},
            {"name": "Button", "components": [{"type": "UiRect"}, {"type": "Image"}, {"type": "Button"}]}]},
        {"name": "List", "components": [{"type": "UiRect"}, {"type": "ScrollList"}], "children": [
            {"name": "Content", "components": [{"type": "UiRect"}]}]}]},
      {"name": "Promo", "components": [
        {"type": "InHouseHandler", "fields": {"configFileUrl": ")" +
           url + R"(", "logOn": true, "downloadTimeoutSeconds": 1,
            "_moreAppsBtn": {"ref": "Canvas/MoreApps", "component": "Button"}}},
        {"type": "InHouseAdScrollController", "fields": {
            "_itemPrefab": {"ref": "Canvas/Template", "component": "Image"},
            "_fitter": {"ref": "Canvas/List/Content", "component": "UiRect"}}})" +
           loader + R"(]}]})";
}

struct PromoPage : ::testing::Test {
    static constexpr float kFrame = 1.0f / 60.0f;
    eng::test::LoopbackHttpServer server;
    fs::path folder = fs::path(SEA_BINARY_DIR) / "promo_tests" /
                      ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::optional<eng::Engine> engine;
    LogTap log;

    PromoPage() {
        fs::remove_all(folder);
        fs::create_directories(folder);
        InHouseHandler::forgetUpdateCheck();
        freshRun();
    }
    ~PromoPage() override {
        engine.reset();
        InHouseHandler::forgetUpdateCheck();
    }

    std::string url(const std::string& path) const { return server.url(path); }
    void serve(const std::string& path, std::string body) { server.setFile(path, std::move(body)); }
    void serveIcons(int n, int side = 128) {
        for (int i = 0; i < n; ++i) serve("/icon" + std::to_string(i) + ".png", png(side, std::uint8_t(40 * i)));
    }

    // One start of the application on the same device folder: a fresh engine and the page's scene.
    void run(bool builtInRows = false, const std::string& descriptorPath = "/moreapps.json", float seconds = 3) {
        engine.reset();
        InHouseHandler::forgetUpdateCheck();
        engine.emplace(headlessConfig());
        app::SetupOptions options;
        options.headless = true;
        options.persistentFolder = folder.string();
        app::installEngineSystems(*engine, options);
        app::registerContentTypes();
        eng::Services::of(*engine)->links().setLaunch(false);
        engine->addToBuildList({"PromoPage", "", [](eng::Engine&) {}});
        ASSERT_TRUE(engine->loadSceneNow("PromoPage"));
        std::string error;
        ASSERT_TRUE(eng::SceneLoader::loadText(*engine, engine->activeScene(), pageScene(url(descriptorPath), builtInRows),
                                               "page", error))
            << error;
        runFor(seconds);
    }
    // Runs frames for at least `seconds` of game time and until no download has been running for
    // a few frames (icons are fetched one after another), on the wall clock's terms for the server.
    void runFor(float seconds) {
        eng::NetSystem* net = engine->system<eng::NetSystem>();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        int frames = 0, idle = 0;
        while (std::chrono::steady_clock::now() < deadline) {
            engine->frame(kFrame);
            ++frames;
            if (net->activeCount() > 0) {
                idle = 0;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            } else if (++idle >= 10 && frames * kFrame >= seconds) {
                break;
            }
        }
    }

    InHouseHandler& handler() { return *engine->findPath("Promo")->get<InHouseHandler>(); }
    InHouseAdScrollController& list() { return *engine->findPath("Promo")->get<InHouseAdScrollController>(); }
    bool buttonShown() { return engine->findPath("Canvas/MoreApps")->activeSelf(); }
    std::vector<std::string> rowNames() {
        std::vector<std::string> names;
        eng::SceneObject* content = engine->findPath("Canvas/List/Content");
        for (std::size_t i = 0; i < content->childCount(); ++i) {
            eng::SceneObject* row = content->child(i);
            if (row->destroyRequested()) continue;
            names.push_back(row->get<ItemView>()->appName->text);
        }
        return names;
    }
    fs::path cacheFile() const { return folder / "Brisel_MoreApps2.json"; }
    fs::path iconFile(int i) const { return folder / ("MoreAppIcon_" + std::to_string(i) + ".png"); }
    int iconFiles() const {
        int n = 0;
        for (const auto& e : fs::directory_iterator(folder)) n += e.path().filename().string().rfind("MoreAppIcon_", 0) == 0;
        return n;
    }
};

TEST_F(PromoPage, FirstRunCachedRunNewerWithFewerAppsAndTheSameVersion) {
    // First run: no cache, so the descriptor is fetched, stored as sent, and every icon downloaded.
    const std::string v3 = descriptor(3, 5, url(""));
    serve("/moreapps.json", v3);
    serveIcons(5);
    run(true);
    EXPECT_EQ(log.count("MoreAppsPage: First time file load"), 1);
    EXPECT_EQ(fileText(cacheFile()), v3);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(fileText(iconFile(i)), png(128, std::uint8_t(40 * i))) << i;
    EXPECT_EQ(rowNames(), (std::vector<std::string>{"App 0", "App 1", "App 2", "App 3", "App 4"}));
    EXPECT_TRUE(buttonShown());
    EXPECT_EQ(server.hits("/moreapps.json"), 1);  // the first-time load set the once-per-run flag

    // A later run: rows from the cache at once, no icon fetched again, one check of the server,
    // whose version is the same: nothing written.
    run(true);
    EXPECT_EQ(server.hits("/moreapps.json"), 2);
    EXPECT_EQ(server.hits("/icon0.png"), 1);
    EXPECT_EQ(log.count("Version\t3"), 1);  // a first-time load compares no version
    EXPECT_EQ(log.count("MoreAppsPage: Downloaded version is not new."), 1);
    EXPECT_EQ(fileText(cacheFile()), v3);
    EXPECT_EQ(rowNames().size(), 5u);

    // A newer version with three apps: the icons of positions 3 and 4 go, all three are fetched
    // again, the cache is rewritten and the list rebuilt.
    const std::string v4 = descriptor(4, 3, url(""));
    serve("/moreapps.json", v4);
    serveIcons(3, 64);
    run(true);
    EXPECT_EQ(fileText(cacheFile()), v4);
    EXPECT_EQ(iconFiles(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(fileText(iconFile(i)), png(64, std::uint8_t(40 * i))) << i;
        EXPECT_EQ(server.hits("/icon" + std::to_string(i) + ".png"), 2) << i;
    }
    EXPECT_EQ(rowNames(), (std::vector<std::string>{"App 0", "App 1", "App 2"}));
    EXPECT_EQ(handler().currentDescriptor()->Version, 4);
}

// Each row: what the server offers over a cache of version 3 with two apps, and what must follow.
struct ServerCase {
    const char* name;
    std::string body;         // the descriptor the server sends ("" = the route is missing)
    std::string expectLine;   // a line that must be logged
    bool replaces;            // the cache takes the new text
};

TEST_F(PromoPage, WhatTheServerSendsOverACache) {
    const std::string cached = descriptor(3, 2, url(""));
    const std::vector<ServerCase> cases = {
        {"version not an integer", R"({"Version": "9", "AppsList-Android": []})", "Version\t0", false},
        {"version with a fraction", R"({"Version": 9.5, "AppsList-Android": []})", "Version\t0", false},
        {"version beyond int", R"({"Version": 99999999999, "AppsList-Android": []})", "Version\t0", false},
        {"text that is not JSON", "<html>busy</html>", "MoreAppsPage: Error parsing downloaded descriptor file", false},
        {"trailing bytes", descriptor(5, 1, url("")) + std::string("\0junk", 5), "MoreAppsPage: Json parse error", false},
        {"an element that is not an object", R"({"Version": 7, "AppsList-Android": [1]})",
         "MoreAppsPage: Json parse error", false},
        {"a title that is not a text", R"({"Version": 7, "AppsList-Android": [{"AppTitle": 5}]})",
         "MoreAppsPage: Json parse error", false},
        {"nested too deep", "{\"Version\": 7, \"x\": " + std::string(5000, '[') + std::string(5000, ']') + "}",
         "MoreAppsPage: Json parse error", false},
        {"larger than the limit", R"({"Version": 7, "pad": ")" + std::string(300 << 10, 'x') + "\"}", "", false},
        {"missing on the server", "", "", false},
        {"no app list, newer", R"({"Version": 8})", "Version\t8", true},
    };
    for (const ServerCase& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder);
        fs::create_directories(folder);
        serve("/moreapps.json", cached);
        serveIcons(2);
        run(true);
        ASSERT_EQ(fileText(cacheFile()), cached);
        const std::string icon0 = *fileText(iconFile(0));
        if (c.body.empty()) server.removeFile("/moreapps.json");
        else serve("/moreapps.json", c.body);
        log.lines.clear();
        run(true);
        if (!c.expectLine.empty()) {
            EXPECT_GE(log.count(c.expectLine), 1);
        }
        if (c.replaces) {
            EXPECT_EQ(fileText(cacheFile()), c.body);
            // No app list: zero apps, so the icons go, but the rows on show stay (the list is cleared
            // only when a row is added).
            EXPECT_EQ(iconFiles(), 0);
            EXPECT_EQ(rowNames().size(), 2u);
        } else {
            EXPECT_EQ(fileText(cacheFile()), cached);
            EXPECT_EQ(fileText(iconFile(0)), icon0);
            EXPECT_EQ(rowNames(), (std::vector<std::string>{"App 0", "App 1"}));
        }
    }
}

// Each row: what the server sends for icon 1 on a first run; that app is left out and nothing of
// it is kept.
TEST_F(PromoPage, IconsThatAreRefused) {
    struct IconCase {
        const char* name;
        std::string body;  // "" = not on the server
    };
    const std::vector<IconCase> cases = {
        {"missing", ""},
        {"not a PNG", "GIF89a not really an icon"},
        {"larger than 1024 x 1024", png(1100)},
        {"truncated", png(32).substr(0, 40)},
        {"larger than 1 MiB", png(16) + std::string(1100 << 10, '\0')},
    };
    for (const IconCase& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder);
        fs::create_directories(folder);
        InHouseHandler::forgetUpdateCheck();
        const std::string d = descriptor(1, 3, url(""));
        serve("/moreapps.json", d);
        serveIcons(3);
        if (c.body.empty()) server.removeFile("/icon1.png");
        else serve("/icon1.png", c.body);
        log.lines.clear();
        run(false);
        EXPECT_EQ(fileText(cacheFile()), d);
        EXPECT_FALSE(fs::exists(iconFile(1)));
        EXPECT_EQ(log.count("MoreAppsPage: Failded to load image"), 1);
        EXPECT_EQ(rowNames(), (std::vector<std::string>{"App 0", "App 2"}));
    }
}

TEST_F(PromoPage, SlowOrRedirectedDescriptorIsGivenUpAndTheCacheStays) {
    for (const std::string& path : {std::string("/redirect?to=file:///etc/passwd"), std::string("/slow")}) {
        SCOPED_TRACE(path);
        log.lines.clear();
        run(false, path, 0.1f);
        // The slow server sends a byte every 0.1 s: its transfer is cut at the page's time limit.
        int errors = 0;
        for (const auto& l : log.lines) errors += l.rfind("MoreAppsPage: WWW error: ", 0) == 0;
        EXPECT_EQ(errors, 1);
        EXPECT_FALSE(fs::exists(cacheFile()));
        EXPECT_FALSE(buttonShown());  // no built-in rows and nothing installed
    }
}

TEST_F(PromoPage, CachedDescriptorThatDoesNotParseIsAFirstTimeLoad) {
    std::ofstream(cacheFile(), std::ios::binary) << "{\"Version\": 9, \"AppsList-Andr";
    std::ofstream(iconFile(0), std::ios::binary) << png(8);  // a stale icon of some older list
    const std::string d = descriptor(1, 1, url(""));
    serve("/moreapps.json", d);
    serveIcons(1);
    run(false);
    EXPECT_EQ(log.count("MoreAppsPage: First time file load"), 1);
    EXPECT_EQ(fileText(cacheFile()), d);
    EXPECT_EQ(fileText(iconFile(0)), png(128, 0));  // fetched again, not trusted
    EXPECT_EQ(rowNames(), (std::vector<std::string>{"App 0"}));
}

TEST_F(PromoPage, ButtonOnlyWithRowsAndBuiltInRowsUntilADownloadedRowArrives) {
    // No built-in rows and a descriptor with no apps: the button stays hidden.
    serve("/moreapps.json", descriptor(1, 0, url("")));
    run(false);
    EXPECT_FALSE(buttonShown());
    EXPECT_TRUE(rowNames().empty());
    // Built-in rows and no apps: the built-in rows stay, with the button.
    fs::remove_all(folder);
    fs::create_directories(folder);
    run(true);
    EXPECT_TRUE(buttonShown());
    EXPECT_EQ(rowNames(), (std::vector<std::string>{"River Run", "Harbour Pilot"}));
    EXPECT_EQ(engine->findPath("Promo")->get<ItemLoader>(), nullptr);  // removed once used
}

TEST_F(PromoPage, TappingARowOpensItsStorePageAndBadIdsNeverReachTheOpener) {
    serve("/moreapps.json", R"({"Version": 1, "AppsList-Android": [
        {"AppTitle": "Good", "IconUrl": ")" + url("/icon0.png") + R"(", "Id": "com.example.good"},
        {"AppTitle": "Bad", "IconUrl": ")" + url("/icon1.png") + R"(", "Id": "com.example.x&y=1; rm -rf ~"}]})");
    serveIcons(2);
    run(false);
    ASSERT_EQ(rowNames().size(), 2u);
    eng::SceneObject* content = engine->findPath("Canvas/List/Content");
    eng::LinkOpener& links = eng::Services::of(*engine)->links();
    content->child(0)->get<ItemView>()->btn->click();
    content->child(1)->get<ItemView>()->btn->click();
    ASSERT_EQ(links.opened().size(), 1u);
    EXPECT_EQ(links.opened()[0], eng::Services::of(*engine)->config().storeWebPrefix() + "com.example.good");
    EXPECT_EQ(log.count("MoreAppsPage: store id \"com.example.x&y=1; rm -rf ~\" is not an application id; the store "
                        "is not opened"),
              1);
}

TEST_F(PromoPage, ClearThenThreeRowsAndIconPictures) {
    run(true);
    InHouseAdScrollController& rows = list();
    rows.ClearList();
    EXPECT_EQ(rows.ItemCount(), 0);
    for (int i = 0; i < 3; ++i) rows.AddItem({nullptr, "Row " + std::to_string(i), {}});
    EXPECT_EQ(rows.ItemCount(), 3);
    engine->frame(kFrame);
    EXPECT_EQ(rowNames(), (std::vector<std::string>{"Row 0", "Row 1", "Row 2"}));

    std::ofstream(iconFile(7), std::ios::binary) << png(128);
    std::shared_ptr<eng::Picture> sprite = Utils2::GetSprite(folder.string(), 7);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->width(), 128);
    EXPECT_EQ(sprite->height(), 128);
    EXPECT_FLOAT_EQ(sprite->pixelsPerUnit, 40.0f);
    EXPECT_FLOAT_EQ(sprite->pivot.x, 0.5f);
    EXPECT_FLOAT_EQ(sprite->pivot.y, 0.5f);
    EXPECT_EQ(Utils2::GetSprite(folder.string(), 8), nullptr);  // no such file
}

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

using ShippedPromo = ScreenRig;

TEST_F(ShippedPromo, MainMenuPageOpensWithItsBuiltInRowsAndTheirStorePages) {
    open("MainMenu");
    frame();
    EXPECT_TRUE(shown("Canvas/MoreApps"));  // the built-in rows are enough for the button
    press("Canvas/MoreApps");
    seconds(0.6f);
    EXPECT_NEAR(scaleX("Canvas/MoreAppsPage"), 1.0f, 1e-4f);
    eng::SceneObject* content = at("Canvas/MoreAppsPage/List/Content");
    ASSERT_EQ(content->childCount(), 3u);
    EXPECT_EQ(content->child(1)->get<ItemView>()->appName->text, "Harbour Pilot");
    EXPECT_NE(content->child(1)->get<ItemView>()->icon->picture, nullptr);
    content->child(2)->get<ItemView>()->btn->click();
    ASSERT_FALSE(services().links().opened().empty());
    EXPECT_EQ(services().links().opened().back(), services().config().storeWebPrefix() + "com.example.reefdiver");
    press("Canvas/MoreAppsPage/Close");
    seconds(0.6f);
    EXPECT_NEAR(scaleX("Canvas/MoreAppsPage"), 0.0f, 1e-4f);
}

// The ad manager's in-house ad opens the canvas's last child: on these screens that is the
// full-screen promotion panel, stretched over the screen, whose GET opens the featured app.
TEST_F(ShippedPromo, InHouseAdOpensTheFullScreenPanel) {
    for (const char* screen : {"MainMenu", "GameOver"}) {
        SCOPED_TRACE(screen);
        open(screen);
        eng::SceneObject* canvas = engine.findWithTag("Canvas");
        ASSERT_NE(canvas, nullptr);
        eng::SceneObject* panel = canvas->child(canvas->childCount() - 1);
        ASSERT_NE(panel->get<InHouseFullAdSetter>(), nullptr);
        EXPECT_FALSE(panel->activeSelf());
        eng::SceneObject* holder = engine.createObject("Ads");
        AdManager* ads = holder->add<AdManager>();
        ads->ShowInHouseAd();
        frame();
        EXPECT_TRUE(panel->activeInHierarchy());
        EXPECT_EQ(panel->get<eng::UiRect>()->sizeDelta, eng::Vec2(0, 0));
        press("Canvas/InHouseAd/Card/Get");
        EXPECT_EQ(services().links().opened().back(), services().config().storeWebPrefix() + "com.example.harbourpilot");
        EXPECT_FALSE(panel->activeSelf());
        holder->destroy();
        AdManager::instance = nullptr;
    }
}

}  // namespace
}  // namespace game::test
