#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/common/Setup.h"
#include "engine/core/Registry.h"

namespace {

// Registered types that no shipped scene or prefab holds, each with the reason. A type stays here
// only while it is unplaced: the check below fails once a scene takes it in, so that the list
// keeps telling the truth. Add a row, with its reason, for a type that no player is meant to meet
// in a scene, or for one whose scene is still being built (name that scene).
struct Unplaced {
    const char* type;
    const char* reason;
};
const Unplaced kUnplaced[] = {
    // Made by code rather than placed.
    {"Toast", "put up by code on a canvas of its own whenever a line must be shown"},
    // Editor-side data with nothing to do in a running game.
    {"utility_SaveMesh", "a mesh-saving switch for the editor; it does nothing at run time"},
    {"fx_waveInfluencer", "a flow direction kept for the editor; nothing reads it at run time"},
    // Waiting for the scenes that are being built for them.
    {"BetterSkyboxHandler", "waits for the free mode scene (build index 9) and its sky sphere"},
    {"Undalia_flowGenerator", "waits for the free mode scene (build index 9), whose shores it foams"},
    {"guiFPS", "waits for the free mode scene (build index 9) and its status line"},
    {"und_demo_InputController", "waits for the free mode scene (build index 9) and its preset keys"},
    {"SmoothFollowOld", "waits for the free mode scene (build index 9) as its orbit camera"},
    {"fx_soundModule", "waits for the play scene's \"_sound_effects\" object of the underwater view"},
    {"switchMode", "waits for the harbour beach level (build index 6), where the player goes ashore"},
    {"Charactermoveend", "waits for the harbour channel level (build index 4) and its ferry stop"},
    {"CharactermoveendLeaving", "waits for the harbour channel level (build index 4) and its ferry stop"},
};

std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every component type in the build list's scenes and the prefabs they take in, with the first
// file that holds it.
class ShippedContent {
public:
    explicit ShippedContent(std::filesystem::path assets) : assets_(std::move(assets)) {
        const nlohmann::json build = parse("scenes/build.json");
        for (const auto& scene : build.at("scenes")) read(scene.at("file").get<std::string>());
    }
    const std::map<std::string, std::string>& types() const { return types_; }
    size_t files() const { return read_.size(); }

private:
    nlohmann::json parse(const std::string& file) {
        const std::filesystem::path path = assets_ / file;
        EXPECT_TRUE(std::filesystem::exists(path)) << file;
        return nlohmann::json::parse(readText(path), nullptr, false);
    }
    void read(const std::string& file) {
        if (!read_.insert(file).second) return;
        const nlohmann::json doc = parse(file);
        ASSERT_TRUE(doc.is_object() && doc.contains("objects")) << file << " is not a scene";
        walk(doc["objects"], file);
    }
    void walk(const nlohmann::json& objects, const std::string& file) {
        for (const auto& object : objects) {
            if (object.contains("prefab")) read(object["prefab"].get<std::string>());
            if (object.contains("components"))
                for (const auto& component : object["components"])
                    types_.emplace(component.at("type").get<std::string>(), file);
            if (object.contains("children")) walk(object["children"], file);
        }
    }

    std::filesystem::path assets_;
    std::set<std::string> read_;
    std::map<std::string, std::string> types_;
};

TEST(ShippedScenes, EveryRegisteredBehaviourStandsWhereAPlayerMeetsIt) {
    // The engine's own types first: what registering the game and the water package adds is theirs.
    app::registerAllTypes();
    std::set<std::string> engineTypes;
    for (const eng::TypeInfo* t : eng::Registry::get().all()) engineTypes.insert(t->name);
    ASSERT_FALSE(engineTypes.count("MainScript")) << "the game's types were registered before the engine's were counted";
    app::registerContentTypes();
    std::set<std::string> contentTypes;
    for (const eng::TypeInfo* t : eng::Registry::get().all())
        if (!engineTypes.count(t->name)) contentTypes.insert(t->name);
    ASSERT_GT(contentTypes.size(), 20u);

    const ShippedContent shipped(std::filesystem::path(SEA_SOURCE_DIR) / "assets");
    ASSERT_GT(shipped.files(), 10u);
    std::map<std::string, std::string> unplaced;
    for (const Unplaced& u : kUnplaced) unplaced.emplace(u.type, u.reason);

    for (const std::string& type : contentTypes) {
        const bool placed = shipped.types().count(type) > 0;
        const bool listed = unplaced.count(type) > 0;
        EXPECT_TRUE(placed || listed) << type
                                      << " is registered but stands in no shipped scene or prefab: place it where a "
                                         "player meets it, or list it in kUnplaced with the reason";
        EXPECT_FALSE(placed && listed) << type << " now stands in " << shipped.types().at(type)
                                       << ": take it off kUnplaced";
    }
    for (const auto& [type, reason] : unplaced)
        EXPECT_TRUE(contentTypes.count(type)) << type << " is listed in kUnplaced but no longer registered";
}

}  // namespace
