/*
 * Feeds scene text and scene files to the loader and checks both what gets built and the exact
 * words of each refusal. Accepted text is judged through the engine: objects are found by path and
 * their Holder component is compared field by field. Refused text has to return false with one
 * message that starts with the file's name, and must not throw or disturb the scene already
 * playing. Tests on text call the loader directly, while tests on files write them under the
 * temporary directory and point an engine's data folder there. Component types live in a shared
 * registry, so a test that names Holder or Probe in its JSON has to register them first.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "tests/engine/JsonVariants.h"

namespace eng::test {
namespace {

// Has one field of each kind the tests need from JSON: number, vector, colour, text, list, object
// reference, component reference and list of references. A field added here can be set from a
// scene only once registerHolder names it too.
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

// Registers Probe as well, because the scenes name it as a component and as the target of a
// reference. It runs once per test that needs it, so in one process the same names are registered
// again and the registry has to accept that.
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
    // Boat comes first yet refers to Level and Level/Spot further down, so references can be
    // resolved only after all the objects exist. The same path is used twice, once for the object
    // and once with "component" to pick the Probe on it.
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
    // The rotation is in degrees: 90 about y turns the object to face along +x.
    EXPECT_TRUE(approxEqual(boat->transform().forward(), Vec3(1, 0, 0)));
    EXPECT_FLOAT_EQ(h->speed, 2.5f);
    // The JSON gives three numbers for the tint, so the fourth, alpha, has to come out as 1.
    EXPECT_EQ(h->tint, Colour(1, 0.5f, 0, 1));
    EXPECT_EQ(h->steps, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(h->target, engine.findPath("Level/Spot"));
    EXPECT_EQ(h->probe, engine.findPath("Level/Spot")->get<Probe>());
    // A component switched off in the JSON can still be the target of a reference.
    EXPECT_FALSE(h->probe->enabled());
    EXPECT_EQ(h->points.size(), 2u);
    EXPECT_FALSE(engine.findPath("Boat/Fisherman")->activeSelf());
}

using namespace std::string_literals;

// One row of the refusal table: a text the loader must turn down and the message it must give.
struct BadCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    // A std::string rather than a char pointer, because one row has a NUL byte in the middle and
    // the text after it must reach the loader.
    std::string json;
    const char* message;  // the whole refusal line
};

// An object nested depth levels down through "children".
std::string nestedChildren(int depth) {
    // Depth 2 gives {"objects": [{"name": "N", "children": [{"name": "N", "children": []}]}]}. The
    // first loop opens an object and its list per level, the second closes both, and the last "]}"
    // closes the outer list and the root.
    std::string s = R"({"objects": [)";
    for (int i = 0; i < depth; ++i) s += R"({"name": "N", "children": [)";
    for (int i = 0; i < depth; ++i) s += "]}";
    return s + "]}";
}

// Puts the depth inside a field's value instead of in the object tree: depth 3 gives "steps":
// [[[]]]. The expected message speaks of nesting and not of Holder.steps, so the depth limit has
// to be applied before the field's type is checked.
std::string nestedListField(int depth) {
    return R"({"objects": [{"name": "A", "components": [{"type": "Holder", "fields": {"steps": )" +
           std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']') + "}}]}]}";
}

class SceneLoaderRefuses : public ::testing::TestWithParam<BadCase> {};

// Compares the whole message, so a change of wording in the loader or the registry has to be made
// in the table too. Every row gets a new engine, which keeps rows independent of each other.
TEST_P(SceneLoaderRefuses, WithOneMessageNamingFileObjectAndName) {
    registerHolder();
    Engine engine;
    std::string error;
    EXPECT_FALSE(SceneLoader::loadText(engine, engine.activeScene(), GetParam().json, "bad.json", error));
    EXPECT_EQ(error, GetParam().message);
}

// Several rows hold values that a careless conversion would let through. The layer 4294967300 is
// 2^32 + 4, which cut to 32 bits would be the valid layer 4. The item 3e9 is whole but above
// 2147483647, and 1e39 and 1e300 are finite as double but not as float. In the NUL row the first
// 15 bytes are a complete valid scene, so the NUL sits at offset 15, and a reader stopping there
// would accept the text. The s suffix on that literal keeps the bytes after the NUL.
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
        BadCase{"bad_layer", R"({"objects": [{"name": "A", "layer": 40}]})", "bad.json: object 'A': 'layer': expected a whole number 0..31"},
        BadCase{"layer_past_int", R"({"objects": [{"name": "A", "layer": 4294967300}]})",
                "bad.json: object 'A': 'layer': expected a whole number 0..31"},
        BadCase{"name_not_text", R"({"objects": [{"name": 5}]})", "bad.json: object '?': 'name': every object needs a name"},
        BadCase{"component_not_text", R"({"objects": [{"name": "A", "components": [{"type": "Holder", "fields": {"probe": {"ref": "A", "component": 1}}}]}]})",
                "bad.json: object 'A': 'Holder.probe': a reference's \"component\" must be a type name"},
        BadCase{"position_past_float", R"({"objects": [{"name": "A", "position": [0, 1e300, 0]}]})",
                "bad.json: object 'A': 'position': expected [x, y, z]"},
        BadCase{"deep_children", nestedChildren(5000), "bad.json: nested deeper than 64 levels"},
        BadCase{"deep_field_lists", nestedListField(20000), "bad.json: nested deeper than 64 levels"},
        BadCase{"nul_and_garbage", "{\"objects\": []}\0{\"objects\": 3}"s, "bad.json: not valid JSON: a NUL byte at offset 15"},
        BadCase{"trailing_garbage", R"({"objects": []} ])", "bad.json: not valid JSON"},
        BadCase{"int_past_range", R"({"objects": [{"name": "A", "components": [{"type": "Holder", "fields": {"steps": [1, 3e9]}}]}]})",
                "bad.json: object 'A': 'Holder.steps': item 1: expected a whole number from -2147483648 to 2147483647"},
        BadCase{"float_past_range", R"({"objects": [{"name": "A", "components": [{"type": "Holder", "fields": {"speed": -1e300}}]}]})",
                "bad.json: object 'A': 'Holder.speed': expected a number within the field's range"},
        BadCase{"vector_past_float", R"({"objects": [{"name": "A", "components": [{"type": "Holder", "fields": {"offset": [0, 1e39, 0]}}]}]})",
                "bad.json: object 'A': 'Holder.offset': expected finite numbers in [x, y, z]"}),
    [](const auto& row) { return std::string(row.param.name); });

// Varies one good scene and demands that loading never throws. A variant may still be accepted;
// only a refused one must explain itself with a message that starts with the file's name.
TEST(SceneLoader, NeverThrowsOnAnyTypeInAnyPosition) {
    registerHolder();
    const std::string valid = R"({"objects": [
      {"name": "Boat", "tag": "Player", "layer": 4, "active": true, "position": [1, 2, 3], "rotation": [0, 90, 0],
       "scale": [1, 1, 1], "comment": "x",
       "components": [{"type": "Holder", "enabled": true, "fields": {
          "speed": 2.5, "offset": [0, 1, 0], "label": "hello", "steps": [1, 2],
          "target": {"ref": "Spot"}, "probe": {"ref": "Spot", "component": "Probe"}, "points": [{"ref": "Spot"}]}}],
       "children": [{"name": "Fisherman"}]},
      {"name": "Spot", "components": [{"type": "Probe"}]}
    ]})";
    Engine engine;
    std::string error;
    // The unchanged text has to load first, otherwise the variants could all be refused for one
    // unrelated reason and prove nothing.
    ASSERT_TRUE(SceneLoader::loadText(engine, engine.activeScene(), valid, "v.json", error)) << error;
    for (const auto& v : jsonVariants(valid)) {
        // A new engine for each variant, so objects from an accepted one do not pile up or answer
        // the references of the next.
        Engine e;
        error.clear();
        bool ok = true;
        EXPECT_NO_THROW(ok = SceneLoader::loadText(e, e.activeScene(), v.text, "v.json", error)) << v.where;
        if (!ok) {
            EXPECT_EQ(error.rfind("v.json: ", 0), 0u) << v.where << ": " << error;
        }
    }
}

TEST(SceneLoader, BuildListNeverThrowsOnAnyTypeInAnyPosition) {
    const std::string file = ::testing::TempDir() + "/build_variants.json";
    const std::string valid = R"({"scenes": [{"name": "Splash", "file": "scenes/Splash.json"}, {"name": "Play", "file": "scenes/Play.json"}]})";
    for (const auto& v : jsonVariants(valid)) {
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the list is read. Each round overwrites the same file.
        std::ofstream(file, std::ios::trunc) << v.text;
        std::string error;
        std::vector<SceneEntry> scenes;
        EXPECT_NO_THROW(scenes = SceneLoader::readBuildList(file, error)) << v.where;
        if (!error.empty()) {
            EXPECT_TRUE(scenes.empty()) << v.where << ": a refused list is refused whole";
        }
    }
}

// The first object in the file is good and carries a Probe, and only the second is bad. A loader
// that woke objects while still reading would record a moment for Early before finding the fault
// in Late.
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
    // The log is shared by the whole process and already holds the moments of Keep waking, so it
    // is emptied just before the load under test. An empty log afterwards also shows that Keep was
    // not disabled.
    moments().clear();
    LogCapture log;
    EXPECT_FALSE(engine.loadSceneFileNow("scenes/half.json"));
    EXPECT_TRUE(moments().lines.empty());
    EXPECT_EQ(log.count("scenes/half.json: object 'Late': 'Nope': unknown component type"), 1);
    EXPECT_NE(engine.find("Keep"), nullptr);
    EXPECT_EQ(engine.find("Early"), nullptr);
}

// The objects of a prefab file become children of the object that names it, and a reference
// starting with "./" is looked up among them instead of from the scene's root.
TEST(SceneLoader, PrefabsBecomeChildrenWithRelativeReferences) {
    registerHolder();
    std::string dir = ::testing::TempDir() + "/loader_prefab";
    std::filesystem::create_directories(dir + "/scenes/prefabs");
    std::ofstream(dir + "/scenes/prefabs/spot.json")
        << R"({"objects": [{"name": "Marker", "components": [{"type": "Holder", "fields": {"target": {"ref": "./Spot"}}}]},
                           {"name": "Spot"}]})";
    // This prefab includes itself, so expanding it without a check would never end. Using
    // spot.json twice side by side in main.json is not such a loop and must load.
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
    // Spot has no position of its own, so its world position is that of its parent Level1, (5, 0,
    // 0).
    EXPECT_TRUE(approxEqual(engine.findPath("Level1/Spot")->transform().position(), Vec3(5, 0, 0)));
    LogCapture log;
    EXPECT_FALSE(engine.loadSceneFileNow("scenes/bad.json"));
    EXPECT_EQ(log.count("includes itself", true), 1);
}

// Each path here makes the file system itself fail or misbehave, and each must end as a refusal
// with one log line instead of an exception or a hang.
TEST(SceneLoader, SpecialFilesAndNamesTheFileSystemRefusesAreOneLine) {
    registerHolder();
    const std::string dir = ::testing::TempDir() + "/loader_special";
    // Clears what an earlier run left, since mkfifo and create_symlink both fail when the name
    // already exists.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir + "/scenes");
    // Opening a FIFO for reading normally blocks until someone writes to it, so a loader that
    // simply opened this path would hang the test.
    ASSERT_EQ(::mkfifo((dir + "/scenes/fifo.json").c_str(), 0600), 0);
    // The link points at itself, so following it ends in an error instead of a missing file.
    std::filesystem::create_symlink(dir + "/scenes/loop.json", dir + "/scenes/loop.json");
    // The last part of the path is 305 characters, above the usual limit of 255 for one file name.
    const std::string tooLong = "scenes/" + std::string(300, 'n') + ".json";
    std::ofstream(dir + "/scenes/climbs.json") << R"({"objects": [{"name": "L", "prefab": "../outside.json"}]})";
    std::ofstream(dir + "/scenes/longprefab.json") << R"({"objects": [{"name": "L", "prefab": ")" + tooLong + R"("}]})";
    // Seen from the scenes folder, "../outside.json" is this existing, valid file, so its absence
    // cannot be the cause of the refusal.
    std::ofstream(dir + "/outside.json") << R"({"objects": []})";
    EngineConfig cfg;
    cfg.dataFolder = dir;
    Engine engine(cfg);
    struct Row {
        std::string file;
        // May be only a part of the logged line: the count below is asked for with true, which
        // accepts a fragment.
        const char* line;
    };
    const Row rows[] = {
        {"scenes/fifo.json", "scenes/fifo.json: cannot read the scene file"},
        {"scenes/loop.json", "scenes/loop.json: cannot look up the scene file: Too many levels of symbolic links"},
        {tooLong, "cannot look up the scene file: File name too long"},
        {"scenes/climbs.json", "scenes/climbs.json: object 'L': 'prefab': '../outside.json' must be relative to the data folder"},
        {"scenes/longprefab.json", "cannot look up 'scenes/nnn"},
    };
    for (const Row& r : rows) {
        LogCapture log;
        bool ok = true;
        ASSERT_NO_THROW(ok = engine.loadSceneFileNow(r.file)) << r.line;
        EXPECT_FALSE(ok) << r.line;
        EXPECT_EQ(log.count(r.line, true), 1) << r.line;
    }
    // This loader never touches the disk and returns a value for whatever path it gets, so a null
    // result below shows that the lookup failed before the loader was used.
    engine.assets().setLoader<std::string>([](const std::string& full, std::string&) { return std::make_shared<std::string>(full); });
    std::string error;
    EXPECT_EQ(engine.assets().load<std::string>(tooLong, &error), nullptr);
    EXPECT_NE(error.find("cannot be looked up: File name too long"), std::string::npos) << error;
}

}  // namespace
}  // namespace eng::test
