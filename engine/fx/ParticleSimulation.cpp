/*
 * Keeps one simulation per engine and steps its active, enabled particle systems by the frame's
 * duration.
 */
#include "engine/fx/ParticleSimulation.h"

#include "engine/core/Engine.h"
#include "engine/fx/ParticleSystem.h"

namespace eng {

ParticleSimulation& ParticleSimulation::install(Engine& engine) {
    // Each ParticleSystem calls this when attached, so an existing simulation is reused.
    if (auto* s = engine.system<ParticleSimulation>()) return *s;
    return *engine.addSystem(std::make_unique<ParticleSimulation>());
}

void ParticleSimulation::render(Engine& engine) {
    const float dt = engine.time().frameDuration();
    for (ParticleSystem* s : systems_)
        if (s->isActiveAndEnabled()) s->step(dt);
}

}  // namespace eng
