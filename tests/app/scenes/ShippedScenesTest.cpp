#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/common/Setup.h"
#include "engine/core/Registry.h"

namespace {

// Registered types that no shipped scene or prefab holds, each with the reason. Add a row, with
// its reason, for a type that no player is meant to meet in a scene (the check fails once a scene
// takes one in, so that the list keeps telling the truth), or, marked kWaiting, for one whose scene
// is still being built (name that scene; once the scene holds it the check says so and the row
// can go).
enum class Why { kNotInScenes, kWaiting };
struct Unplaced {
    const char* type;
    Why why;
    const char* reason;
};
const Unplaced kUnplaced[] = {
    {"Toast", Why::kNotInScenes, "put up by code on a canvas of its own whenever a line must be shown"},
    {"utility_SaveMesh", Why::kNotInScenes, "a mesh-saving switch for the editor; it does nothing at run time"},
    {"fx_waveInfluencer", Why::kNotInScenes, "a flow direction kept for the editor; nothing reads it at run time"},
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
    std::map<std::string, const Unplaced*> unplaced;
    for (const Unplaced& u : kUnplaced) unplaced.emplace(u.type, &u);

    for (const std::string& type : contentTypes) {
        const bool placed = shipped.types().count(type) > 0;
        const auto listed = unplaced.find(type);
        EXPECT_TRUE(placed || listed != unplaced.end())
            << type << " is registered but stands in no shipped scene or prefab: place it where a player meets it, "
                       "or list it in kUnplaced with the reason";
        if (!placed || listed == unplaced.end()) continue;
        if (listed->second->why == Why::kWaiting)
            std::cout << "note: " << type << " stands in " << shipped.types().at(type)
                      << " now; its row in kUnplaced can go\n";
        else
            ADD_FAILURE() << type << " now stands in " << shipped.types().at(type) << ": take it off kUnplaced";
    }
    for (const Unplaced& u : kUnplaced)
        EXPECT_TRUE(contentTypes.count(u.type)) << u.type << " is listed in kUnplaced but no longer registered";
}

}  // namespace
