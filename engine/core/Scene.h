#pragma once
// A scene: a named set of root objects loaded from one scene file (or built in code).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Engine;
class SceneObject;

class Scene {
public:
    Scene(Engine& engine, std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    // Position in the build list, or -1 for a scene outside it.
    int buildIndex() const { return buildIndex_; }
    Engine& engine() const { return *engine_; }

    const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }
    // Depth-first searches in this scene only; see SceneObject.h for the order.
    SceneObject* find(std::string_view name) const;
    SceneObject* findWithTag(std::string_view tag) const;
    void findAllWithTag(std::string_view tag, std::vector<SceneObject*>& out) const;
    // "Root/Child/Grandchild" from the roots.
    SceneObject* findPath(std::string_view path) const;

private:
    friend class Engine;
    friend class SceneObject;
    Engine* engine_;
    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<SceneObject>> roots_;
};

}  // namespace eng
