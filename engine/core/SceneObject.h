#pragma once
// A scene object: a named node of the scene graph with a tag, a layer, an active flag, a transform,
// ordered children and components.
//
// Searches (by name, by tag, by path) walk depth first, parents before children, roots and children
// in the order they were added; the first match wins.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace eng {

class Engine;
class Scene;
class Behaviour;

class SceneObject {
public:
    SceneObject(Engine& engine, Scene& scene, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    Engine& engine() const { return *engine_; }
    Scene& scene() const { return *scene_; }
    std::uint64_t id() const { return id_; }

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool hasTag(std::string_view t) const { return tag_ == t; }
    // Layer 0..31; other values are refused with a log line.
    int layer() const { return layer_; }
    void setLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool on);
    // Moves on every change of any object's activity in the hierarchy or layer: while it and the
    // engine's structure version stay the same, every object is where it was in those respects.
    static std::uint64_t stateClock();

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    SceneObject* parent() const { return parent_; }
    // Moves this object under newParent (null: to the scene's roots), keeping its world placement
    // when keepWorld is set, else keeping its local values.
    void setParent(SceneObject* newParent, bool keepWorld = true);
    size_t childCount() const { return children_.size(); }
    SceneObject* child(size_t index) const;
    const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
    // Direct or nested child by name ("Boat", or a path "Boat/Fisherman").
    SceneObject* findChild(std::string_view pathOrName) const;
    // Path from the scene root: "Canvas/Panel/Button".
    std::string path() const;
    bool isChildOf(const SceneObject& ancestor) const;

    // ---- Components --------------------------------------------------------------------------
    template <class T, class... Args>
    T* add(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        unsigned moments = 0;
        if constexpr (std::is_base_of_v<Behaviour, T>) moments = momentsOf<T>();
        attach(std::move(c), moments);
        return raw;
    }
    // Adds a component by registered type name; null (with a log line) when unknown.
    Component* addComponent(std::string_view typeName);
    // Look-ups by type test a kind bit where T has one (see ENG_COMPONENT_KIND).
    template <class T>
    T* get() const {
        for (auto& c : components_)
            if (auto* t = c->as<T>(); t && !c->destroyRequested()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getAll() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = c->as<T>(); t && !c->destroyRequested()) out.push_back(t);
        return out;
    }
    // First component of type T on this object or below it (depth first).
    template <class T>
    T* getInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = get<T>()) return t;
        for (auto& ch : children_)
            if (T* t = ch->getInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void getAllInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (T* t : getAll<T>()) out.push_back(t);
        for (auto& ch : children_) ch->getAllInChildren<T>(out, includeInactive);
    }
    template <class T>
    T* getInParent() const {
        for (const SceneObject* o = this; o; o = o->parent_)
            if (T* t = o->get<T>()) return t;
        return nullptr;
    }
    // By registered type name (or a registered base type's name).
    Component* getComponent(std::string_view typeName) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    size_t componentIndex(const Component& c) const;

    // Destruction happens at the end of the frame; from now on nothing of it gets moments.
    void destroy();
    bool destroyRequested() const { return destroyRequested_; }

private:
    friend class Engine;
    friend class Scene;
    friend class Behaviour;
    friend std::shared_ptr<const Lifeline> detail::lifelineOf(const SceneObject& o);
    // moments: the per-frame moments of a behaviour's type (see momentsOf).
    void attach(std::unique_ptr<Component> c, unsigned moments);
    void refreshActive(bool parentActive);
    void markDestroyed();
    std::unique_ptr<SceneObject> detachChild(SceneObject* child);

    Engine* engine_;
    Scene* scene_;
    mutable std::shared_ptr<Lifeline> lifeline_;  // shared with the Refs to this object
    std::uint64_t id_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyRequested_ = false;
    SceneObject* parent_ = nullptr;
    Transform transform_;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace eng
