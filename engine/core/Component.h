#pragma once
// A component: a piece of data or behaviour attached to one scene object. Engine components
// (colliders, renderers, widgets) and the game's behaviours derive from it.

#include <cstddef>
#include <string_view>

namespace eng {

class SceneObject;
class Transform;
class Engine;
struct TypeInfo;
template <class T>
class TypeBuilder;  // a registered type's own describe(TypeBuilder<T>&) lists its fields

class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // Components come from pools per size, so that the behaviours of a scene sit close together in
    // memory and the frame's moment loops stay in cache.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;

    SceneObject& object() const { return *object_; }
    Transform& transform() const;
    Engine& engine() const;

    // Registered type, or null for a type that was never registered.
    const TypeInfo* type() const;
    std::string_view typeName() const;

    // Destruction was requested; the component goes at the end of the frame.
    bool destroyRequested() const { return destroyRequested_; }

protected:
    // Called once right after the component joined its object, before any moment. Engine
    // components use it to reach their system; behaviours use their creation moment instead.
    virtual void onAttached() {}
    // Called once when the component leaves: destroyed, its object destroyed, or the scene unloaded.
    virtual void onDetached() {}

private:
    friend class SceneObject;
    friend class Engine;
    SceneObject* object_ = nullptr;
    mutable const TypeInfo* type_ = nullptr;  // found on first use when registered late
    bool destroyRequested_ = false;
};

}  // namespace eng
