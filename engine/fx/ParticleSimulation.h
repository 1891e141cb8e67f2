#pragma once
// Steps every particle system of the engine once a frame, after the late moments and before
// drawing, in scaled time (a paused game freezes its particles).

#include <vector>

#include "engine/core/EngineSystem.h"

namespace eng {

class ParticleSystem;

class ParticleSimulation : public EngineSystem {
public:
    // Adds the system on the first call.
    static ParticleSimulation& install(Engine& engine);

    void render(Engine& engine) override;
    int order() const override { return -80; }

private:
    friend class ParticleSystem;
    std::vector<ParticleSystem*> systems_;
};

}  // namespace eng
