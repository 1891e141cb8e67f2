#include "engine/core/Scene.h"

#include "engine/core/SceneObject.h"

namespace eng {

Scene::Scene(Engine& engine, std::string name, int buildIndex)
    : engine_(&engine), name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
    // Last root first, so objects go in the reverse of the order they came.
    while (!roots_.empty()) roots_.pop_back();
}

namespace {
template <class Pred>
SceneObject* depthFirst(const std::vector<std::unique_ptr<SceneObject>>& list, Pred&& pred) {
    for (auto& o : list) {
        if (o->destroyRequested()) continue;
        if (pred(*o)) return o.get();
        if (SceneObject* hit = depthFirst(o->children(), pred)) return hit;
    }
    return nullptr;
}

template <class Pred>
void depthFirstAll(const std::vector<std::unique_ptr<SceneObject>>& list, Pred&& pred, std::vector<SceneObject*>& out) {
    for (auto& o : list) {
        if (o->destroyRequested()) continue;
        if (pred(*o)) out.push_back(o.get());
        depthFirstAll(o->children(), pred, out);
    }
}
}  // namespace

// Searches by name and tag see only active objects, as a designer expects of "find"; paths
// reach inactive ones too (panels are found and switched on that way).
SceneObject* Scene::find(std::string_view name) const {
    return depthFirst(roots_, [&](SceneObject& o) { return o.activeInHierarchy() && o.name() == name; });
}

SceneObject* Scene::findWithTag(std::string_view tag) const {
    return depthFirst(roots_, [&](SceneObject& o) { return o.activeInHierarchy() && o.tag() == tag; });
}

void Scene::findAllWithTag(std::string_view tag, std::vector<SceneObject*>& out) const {
    depthFirstAll(roots_, [&](SceneObject& o) { return o.activeInHierarchy() && o.tag() == tag; }, out);
}

SceneObject* Scene::findPath(std::string_view path) const {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    auto slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (auto& r : roots_) {
        if (r->destroyRequested() || r->name() != first) continue;
        if (slash == std::string_view::npos) return r.get();
        if (SceneObject* hit = r->findChild(path.substr(slash + 1))) return hit;
    }
    return nullptr;
}

}  // namespace eng
