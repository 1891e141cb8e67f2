#pragma once
// Scene files: JSON that a designer edits.
//
//   {
//     "objects": [
//       { "name": "Boat", "tag": "Player", "layer": 0, "active": true,
//         "position": [0, 0, 5], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//         "components": [
//           { "type": "boat", "enabled": true,
//             "fields": { "speed": 3.5, "target": {"ref": "Level1/BoatTarget"},
//                         "body": {"ref": "Boat", "component": "RigidBody"},
//                         "mesh": {"asset": "meshes/boat.mesh"},
//                         "onClick": [{"target": "Canvas/Menu", "handler": "MainMenu.PlayButton", "arg": 2}] } }
//         ],
//         "children": [ ... ] }
//     ]
//   }
//
// An object may include a prefab file: {"name": "Level3", "prefab": "scenes/prefabs/level03.json"}
// makes that file's objects its children. Inside a prefab, a reference "./Spot" names an object under
// the including object.
//
// References name objects by their path from the scene roots. A file that is not one whole JSON
// document (anything after it but whitespace), nests deeper than JsonDocument::kMaxDepth, names
// an unknown type, field or handler, or holds a bad value or reference is refused as a whole with
// one message naming the file, the object path and the name.

#include <string>
#include <vector>

namespace eng {

class Engine;
class Scene;
struct SceneEntry;

class SceneLoader {
public:
    // Builds the file's objects into scene (no moments are sent; the engine wakes them).
    static bool load(Engine& engine, Scene& scene, const std::string& file, std::string& error);
    // The same from text (tests, tools); name is used in messages.
    static bool loadText(Engine& engine, Scene& scene, const std::string& text, const std::string& name,
                         std::string& error);
    // {"scenes": [{"name": "Splash", "file": "scenes/Splash.json"}, ...]}, build index = position.
    static std::vector<SceneEntry> readBuildList(const std::string& path, std::string& error);
};

}  // namespace eng
