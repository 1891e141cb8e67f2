#include <gtest/gtest.h>

#include "Probe.h"
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"

namespace eng::test {
namespace {

struct Holder : Behaviour {
    float speed = 0;
    Vec3 offset{0, 0, 0};
    Colour tint;
    std::string label;
    std::vector<int> steps;
    SceneObject* target = nullptr;
    Probe* probe = nullptr;
    std::vector<SceneObject*> points;
};

void registerHolder() {
    registerProbe();
    Registry::get().add<Holder>("Holder")
        .field("speed", &Holder::speed).field("offset", &Holder::offset).field("tint", &Holder::tint)
        .field("label", &Holder::label).field("steps", &Holder::steps).field("target", &Holder::target)
        .field("probe", &Holder::probe).field("points", &Holder::points);
}

TEST(SceneLoader, BuildsObjectsFieldsAndReferences) {
    registerHolder();
    Engine engine;
    const char* text = R"({"objects": [
      {"name": "Boat", "tag": "Player", "layer": 4, "position": [1, 2, 3], "rotation": [0, 90, 0],
       "components": [{"type": "Holder", "fields": {
          "speed": 2.5, "offset": [0, 1, 0], "tint": [1, 0.5, 0], "label": "hello", "steps": [1, 2, 3],
          "target": {"ref": "Level/Spot"}, "probe": {"ref": "Level/Spot", "component": "Probe"},
          "points": [{"ref": "Level"}, {"ref": "Level/Spot"}]}}],
       "children": [{"name": "Fisherman", "active": false}]},
      {"name": "Level", "children": [{"name": "Spot", "components": [{"type": "Probe", "enabled": false}]}]}
    ]})";
    std::string error;
    ASSERT_TRUE(SceneLoader::loadText(engine, engine.activeScene(), text, "test.json", error)) << error;
    SceneObject* boat = engine.findPath("Boat");
    ASSERT_NE(boat, nullptr);
    auto* h = boat->get<Holder>();
    EXPECT_EQ(boat->tag(), "Player");
    EXPECT_EQ(boat->layer(), 4);
    EXPECT_TRUE(approxEqual(boat->transform().forward(), Vec3(1, 0, 0)));
    EXPECT_FLOAT_EQ(h->speed, 2.5f);
    EXPECT_EQ(h->tint, Colour(1, 0.5f, 0, 1));
    EXPECT_EQ(h->steps, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(h->target, engine.findPath("Level/Spot"));
    EXPECT_EQ(h->probe, engine.findPath("Level/Spot")->get<Probe>());
    EXPECT_FALSE(h->probe->enabled());
    EXPECT_EQ(h->points.size(), 2u);
    EXPECT_FALSE(engine.findPath("Boat/Fisherman")->activeSelf());
}

struct BadCase {
    const char* name;
    const char* json;
    const char* message;  // the whole refusal line
};

class SceneLoaderRefuses : public ::testing::TestWithParam<BadCase> {};

TEST_P(SceneLoaderRefuses, WithOneMessageNamingFileObjectAndName) {
    registerHolder();
    Engine engine;
    std::string error;
    EXPECT_FALSE(SceneLoader::loadText(engine, engine.activeScene(), GetParam().json, "bad.json", error));
    EXPECT_EQ(error, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SceneLoaderRefuses,
    ::testing::Values(
        BadCase{"not_json", R"({"objects": [)", "bad.json: not valid JSON"},
        BadCase{"unknown_type", R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Nope"}]}]}]})",
                "bad.json: object 'A/B': 'Nope': unknown component type"},
        BadCase{"unknown_field", R"({"objects": [{"name": "A", "components": [{"type": "Holder", "fields": {"sped": 1}}]}]})",
                "bad.json: object 'A': 'Holder.sped': unknown field"},
        BadCase{"bad_value", R"({"objects": [{"name": "A", "components": [{"type": "Holder", "fields": {"offset": [1, 2]}}]}]})",
                "bad.json: object 'A': 'Holder.offset': expected [x, y, z]"},
        BadCase{"whole_number", R"({"objects": [{"name": "A", "components": [{"type": "Holder", "fields": {"steps": [1, 2.5]}}]}]})",
                "bad.json: object 'A': 'Holder.steps': item 1: expected a whole number"},
        BadCase{"bad_reference", R"({"objects": [{"name": "A", "components": [{"type": "Holder", "fields": {"target": {"ref": "Missing/Thing"}}}]}]})",
                "bad.json: object 'A': 'target': no object at 'Missing/Thing'"},
        BadCase{"wrong_component", R"({"objects": [{"name": "A", "components": [{"type": "Holder", "fields": {"probe": {"ref": "A"}}}]}]})",
                "bad.json: object 'A': 'probe': object 'A' has no such component"},
        BadCase{"no_objects", R"({"things": []})", "bad.json: object '': 'objects': expected an object with an \"objects\" list"},
        BadCase{"unknown_key", R"({"objects": [{"name": "A", "colour": 3}]})", "bad.json: object 'A': 'colour': unknown object key"},
        BadCase{"bad_layer", R"({"objects": [{"name": "A", "layer": 40}]})", "bad.json: object 'A': 'layer': expected a whole number 0..31"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(SceneLoader, RefusedSceneSendsNoMomentAndKeepsTheOldOne) {
    registerHolder();
    std::string dir = ::testing::TempDir() + "/loader_refused";
    std::filesystem::create_directories(dir + "/scenes");
    std::ofstream(dir + "/scenes/half.json")
        << R"({"objects": [{"name": "Early", "components": [{"type": "Probe"}]},
                           {"name": "Late", "components": [{"type": "Nope"}]}]})";
    EngineConfig cfg;
    cfg.dataFolder = dir;
    Engine engine(cfg);
    engine.addToBuildList({"Good", "", [](Engine& e) { e.createObject("Keep")->add<Probe>(); }});
    ASSERT_TRUE(engine.loadSceneNow("Good"));
    moments().clear();
    LogCapture log;
    EXPECT_FALSE(engine.loadSceneFileNow("scenes/half.json"));
    EXPECT_TRUE(moments().lines.empty());
    EXPECT_EQ(log.count("scenes/half.json: object 'Late': 'Nope': unknown component type"), 1);
    EXPECT_NE(engine.find("Keep"), nullptr);
    EXPECT_EQ(engine.find("Early"), nullptr);
}

TEST(SceneLoader, PrefabsBecomeChildrenWithRelativeReferences) {
    registerHolder();
    std::string dir = ::testing::TempDir() + "/loader_prefab";
    std::filesystem::create_directories(dir + "/scenes/prefabs");
    std::ofstream(dir + "/scenes/prefabs/spot.json")
        << R"({"objects": [{"name": "Marker", "components": [{"type": "Holder", "fields": {"target": {"ref": "./Spot"}}}]},
                           {"name": "Spot"}]})";
    std::ofstream(dir + "/scenes/prefabs/loop.json") << R"({"objects": [{"name": "Again", "prefab": "scenes/prefabs/loop.json"}]})";
    std::ofstream(dir + "/scenes/main.json")
        << R"({"objects": [{"name": "Level1", "prefab": "scenes/prefabs/spot.json", "position": [5, 0, 0]},
                           {"name": "Level2", "prefab": "scenes/prefabs/spot.json"}]})";
    std::ofstream(dir + "/scenes/bad.json") << R"({"objects": [{"name": "L", "prefab": "scenes/prefabs/loop.json"}]})";
    EngineConfig cfg;
    cfg.dataFolder = dir;
    Engine engine(cfg);
    ASSERT_TRUE(engine.loadSceneFileNow("scenes/main.json"));
    // Each copy's reference points into its own copy.
    EXPECT_EQ(engine.findPath("Level1/Marker")->get<Holder>()->target, engine.findPath("Level1/Spot"));
    EXPECT_EQ(engine.findPath("Level2/Marker")->get<Holder>()->target, engine.findPath("Level2/Spot"));
    EXPECT_TRUE(approxEqual(engine.findPath("Level1/Spot")->transform().position(), Vec3(5, 0, 0)));
    LogCapture log;
    EXPECT_FALSE(engine.loadSceneFileNow("scenes/bad.json"));
    EXPECT_EQ(log.count("includes itself", true), 1);
}

}  // namespace
}  // namespace eng::test
