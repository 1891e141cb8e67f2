#pragma once
// A component: a piece of data or behaviour attached to one scene object. Engine components
// (colliders, renderers, widgets) and the game's behaviours derive from it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>

#include "engine/core/Ref.h"

namespace eng {

class SceneObject;
class Transform;
class Engine;
struct TypeInfo;
template <class T>
class TypeBuilder;  // a registered type's own describe(TypeBuilder<T>&) lists its fields

// A fast type test for the component classes that the engine looks up every frame (behaviours,
// widgets, layout, bodies). Such a class names itself with ENG_COMPONENT_KIND in a public part of
// its body: it claims one bit of ComponentKinds, and every object of it, or of a class derived
// from it, carries that bit from its construction on. Component::is<T>() and the look-ups of
// SceneObject then test a bit instead of walking the class hierarchy; for a class without a
// kind they fall back to dynamic_cast.
using ComponentKinds = std::uint64_t;

class Component;

// Sets its class's bit on the component it is a member of, as that is built.
struct ComponentKindMark {
    ComponentKindMark(Component& c, ComponentKinds kind) noexcept;
};

#define ENG_COMPONENT_KIND(Class)                                                                    \
    using KindOwner = Class;                                                                         \
    static ::eng::ComponentKinds componentKind() noexcept {                                          \
        static const ::eng::ComponentKinds kind = ::eng::Component::claimKind(#Class);                \
        return kind;                                                                                 \
    }                                                                                                \
    [[no_unique_address]] ::eng::ComponentKindMark kindMark##Class##_ { *this, componentKind() }

// T names a kind of its own (a class derived from one without its own ENG_COMPONENT_KIND does not).
template <class T>
concept HasComponentKind = requires { typename T::KindOwner; } && std::is_same_v<typename T::KindOwner, T>;

class Component {
public:
    Component() = default;
    virtual ~Component();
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
    // A number no other component of this run has had; kept for the component's whole life, so
    // that data kept per component (per camera, say) can be keyed by it.
    std::uint64_t id() const { return id_; }

    // ---- Kinds (see ENG_COMPONENT_KIND) -------------------------------------------------------
    // True when this component is a T or derives from one.
    template <class T>
    bool is() const {
        if constexpr (HasComponentKind<T>) return (kinds_ & T::componentKind()) != 0;
        else return dynamic_cast<const T*>(this) != nullptr;
    }
    // This component as a T, or null.
    template <class T>
    T* as() {
        if constexpr (HasComponentKind<T>) return (kinds_ & T::componentKind()) != 0 ? static_cast<T*>(this) : nullptr;
        else return dynamic_cast<T*>(this);
    }
    template <class T>
    const T* as() const { return const_cast<Component*>(this)->as<T>(); }
    ComponentKinds kinds() const { return kinds_; }
    // The next free kind bit, for ENG_COMPONENT_KIND; asserts once all 64 are taken.
    static ComponentKinds claimKind(const char* className);

protected:
    // Called once right after the component joined its object, before any moment. Engine
    // components use it to reach their system; behaviours use their creation moment instead.
    virtual void onAttached() {}
    // Called once when the component leaves: destroyed, its object destroyed, or the scene unloaded.
    virtual void onDetached() {}

private:
    friend class SceneObject;
    friend class Engine;
    friend struct ComponentKindMark;
    friend std::shared_ptr<const Lifeline> detail::lifelineOf(const Component& c);
    static inline std::uint64_t lastId_ = 0;
    SceneObject* object_ = nullptr;
    ComponentKinds kinds_ = 0;
    mutable std::shared_ptr<Lifeline> lifeline_;  // shared with the Refs to this component
    std::uint64_t id_ = ++lastId_;
    mutable const TypeInfo* type_ = nullptr;  // found on first use when registered late
    bool destroyRequested_ = false;
};

}  // namespace eng
