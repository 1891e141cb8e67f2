#pragma once
// A subsystem that takes part in the frame (physics, rendering, audio, UI, network, store). The
// core calls these hooks at fixed points; it knows nothing else of the system.

namespace eng {

class Engine;
class Scene;

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // Before anything of the frame (input has been gathered).
    virtual void frameStart(Engine&) {}
    // Inside each physics step, after the behaviours' physics-step moments: simulate and deliver
    // trigger and collision moments.
    virtual void physicsStep(Engine&, float /*step*/) {}
    // After the late moments: draw the frame (render hooks happen here).
    virtual void render(Engine&) {}
    // Around the behaviours' GUI-pass moments.
    virtual void guiBegin(Engine&) {}
    virtual void guiEnd(Engine&) {}
    // After destroyed objects are gone, before a requested scene change.
    virtual void frameEnd(Engine&) {}
    virtual void sceneUnloading(Engine&, Scene&) {}
    virtual void sceneLoaded(Engine&, Scene&) {}
    // Order among systems at each hook: lower first.
    virtual int order() const { return 0; }
};

}  // namespace eng
