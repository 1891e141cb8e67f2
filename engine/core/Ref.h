#pragma once
// A reference to a scene object or a component that reads as null once its target is gone:
// destroyed at the end of a frame, unloaded with its scene, or taken off its object. Designer-set
// fields and every look-up a behaviour keeps from one moment to the next hold a Ref, never a raw
// pointer, so nothing reads an object after it was freed and a behaviour can tell that it must
// look again:
//
//   eng::Ref<eng::SceneObject> target;                     // set in the scene, or found at start
//   eng::Ref<eng::Camera> camera = object().get<eng::Camera>();
//   if (eng::Camera* c = camera) c->farClip = 500;         // null once the camera is gone
//   if (!camera) camera = object().get<eng::Camera>();     // a replaced camera is found again
//
// A Ref converts to the plain pointer wherever one is wanted; hold that pointer only for the call
// at hand. Every object and component carries a small lifeline that its Refs share and that it
// cuts when it goes; a target no Ref ever pointed at has none.

#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/core/Assert.h"

namespace eng {

class SceneObject;
class Component;

// Shared by a target and the Refs to it; `alive` turns false once, when the target goes.
struct Lifeline {
    bool alive = true;
};

namespace detail {
// The target's lifeline, made on first use.
std::shared_ptr<const Lifeline> lifelineOf(const SceneObject& o);
std::shared_ptr<const Lifeline> lifelineOf(const Component& c);
}  // namespace detail

// T is SceneObject or a component type.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { reset(target); }
    template <class U>
        requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
    Ref(const Ref<U>& other) {
        reset(other.get());
    }

    Ref& operator=(T* target) {
        reset(target);
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        reset(nullptr);
        return *this;
    }

    // The target, or null when none was set or it has gone.
    T* get() const { return life_ && life_->alive ? ptr_ : nullptr; }
    operator T*() const { return get(); }
    T* operator->() const {
        T* p = get();
        ENG_ASSERT(p, "a reference to a missing object was followed; test it (if (ref)) before use");
        return p;
    }
    T& operator*() const { return *operator->(); }

    // A target was set and has gone since: look it up again.
    bool expired() const { return life_ && !life_->alive; }

private:
    void reset(T* target) {
        // The same live target again: its lifeline is the one held, so nothing changes (and
        // no shared count is touched, which a look-up kept from call to call would pay for).
        if (target == ptr_ && life_ && life_->alive) return;
        ptr_ = target;
        life_ = target ? detail::lifelineOf(*target) : nullptr;
    }

    T* ptr_ = nullptr;
    std::shared_ptr<const Lifeline> life_;
};

}  // namespace eng
