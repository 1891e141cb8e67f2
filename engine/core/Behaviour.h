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

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace eng {

class Collider;
struct Collision;
class Camera;

class Behaviour : public Component {
public:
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

    // True while the engine should call this behaviour's per-frame moments.
    bool runnable() const { return runnable_; }
    bool started() const { return started_; }

private:
    friend class SceneObject;
    friend class Engine;
    RoutineHandle startRoutineImpl(std::shared_ptr<RoutineState> state);
    void refreshRunnable();

    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool enabledMomentSent_ = false;  // onEnabled delivered and onDisabled not yet
    bool runnable_ = false;
};

}  // namespace eng
