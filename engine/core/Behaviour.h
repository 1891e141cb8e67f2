#pragma once
// A behaviour: a component with an enabled flag that the engine calls at fixed moments of each
// frame. Game and water logic live in behaviours.
//
// Moments, in frame order (see Engine.h): once on creation (the first time its object is active),
// enabled, once before its first frame, every physics step, trigger enter/stay/exit and collision
// (after each physics step), every frame, late in every frame, the render hook for each camera, the
// GUI pass, disabled, and application quit. Inactive objects and disabled behaviours get none,
// except that creation happens for a disabled behaviour on an active object.

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace eng {

class Collider;
struct Collision;
class Camera;

// The per-frame moments a behaviour type overrides; the engine only visits a behaviour in the loops
// of moments it has.
enum MomentBits : unsigned {
    kMomentPhysicsStep = 1u << 0,
    kMomentFrame = 1u << 1,
    kMomentLateFrame = 1u << 2,
    kMomentGuiPass = 1u << 3,
    kMomentAll = 0xFu,
};

class Behaviour : public Component {
public:
    ENG_COMPONENT_KIND(Behaviour);

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Enabled, on an active object, not being destroyed.
    bool isActiveAndEnabled() const;

    // ---- Moments ---------------------------------------------------------------------------
    virtual void onCreate() {}
    virtual void onEnabled() {}
    virtual void onFirstFrame() {}
    virtual void onPhysicsStep() {}
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onTriggerStay(Collider& /*other*/) {}
    virtual void onTriggerExit(Collider& /*other*/) {}
    virtual void onCollision(const Collision& /*contact*/) {}
    virtual void onFrame() {}
    virtual void onLateFrame() {}
    // The object is about to be drawn for this camera.
    virtual void onWillDraw(Camera& /*camera*/) {}
    virtual void onGuiPass() {}
    virtual void onDisabled() {}
    virtual void onQuit() {}

    // ---- Delayed calls by name --------------------------------------------------------------
    // The handler must be registered for this behaviour's type. Calls fire in scaled time, keep
    // going while the behaviour is disabled and end when it is destroyed.
    void callLater(std::string_view handler, float delaySeconds);
    void callRepeating(std::string_view handler, float delaySeconds, float intervalSeconds);
    void cancelCall(std::string_view handler);
    void cancelAllCalls();
    bool isCallPending(std::string_view handler) const;

    // ---- Staged routines --------------------------------------------------------------------
    // Runs the routine at once up to its first wait; it then belongs to this behaviour and stops
    // when the behaviour is destroyed or its object deactivated.
    RoutineHandle startRoutine(Routine routine);
    template <class T>
    RoutineHandle startRoutine(RoutineOf<T> routine) { return startRoutineImpl(routine.release()); }
    void stopRoutine(const RoutineHandle& handle);
    void stopAllRoutines();

    // True while the engine should call this behaviour's moments (active, enabled, alive).
    bool runnable() const { return runnable_; }
    bool started() const { return started_; }
    // Runnable and past its first-frame moment: gets the per-frame moments.
    bool live() const { return live_; }
    unsigned momentMask() const { return moments_; }

private:
    friend class SceneObject;
    friend class Engine;
    RoutineHandle startRoutineImpl(std::shared_ptr<RoutineState> state);
    void refreshRunnable();
    void setRunnable(bool on) { runnable_ = on; live_ = on && started_; }
    void markStarted() { started_ = true; live_ = runnable_; }

    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool enabledMomentSent_ = false;  // onEnabled delivered and onDisabled not yet
    bool runnable_ = false;
    bool live_ = false;
    unsigned moments_ = kMomentAll;
};

// Which per-frame moments T overrides, known at compile time: a moment T does not override keeps
// the type of Behaviour's own member.
template <class T>
constexpr unsigned momentsOf() {
    unsigned m = 0;
    if (!std::is_same_v<decltype(&T::onPhysicsStep), void (Behaviour::*)()>) m |= kMomentPhysicsStep;
    if (!std::is_same_v<decltype(&T::onFrame), void (Behaviour::*)()>) m |= kMomentFrame;
    if (!std::is_same_v<decltype(&T::onLateFrame), void (Behaviour::*)()>) m |= kMomentLateFrame;
    if (!std::is_same_v<decltype(&T::onGuiPass), void (Behaviour::*)()>) m |= kMomentGuiPass;
    return m;
}

}  // namespace eng
