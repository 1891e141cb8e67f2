/*
 * Tells the registry the names under which scene data reaches the effect components: their fields
 * and, for particle systems, the handlers callable by name.
 */
#include "engine/fx/FxTypes.h"

#include "engine/core/Registry.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/TweenAnchor.h"
#include "engine/fx/render/ParticleRenderer.h"
#include "engine/render/Material.h"

namespace eng {

void registerFxTypes() {
    // The strings are what scene files refer to, so changing one breaks scenes that use it, while
    // a C++ member can be renamed freely. A new designer field has to be added here as well.
    // Running state such as the live particles and the cycle time is not listed.
    Registry::get()
        .add<ParticleSystem>("ParticleSystem")
        .field("duration", &ParticleSystem::duration)
        .field("looping", &ParticleSystem::looping)
        .field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("startLifetime", &ParticleSystem::startLifetime)
        .field("startSpeed", &ParticleSystem::startSpeed)
        .field("startSize", &ParticleSystem::startSize)
        .field("startRotation", &ParticleSystem::startRotation)
        .field("startAngularVelocity", &ParticleSystem::startAngularVelocity)
        .field("startColour", &ParticleSystem::startColour)
        .field("fadeIn", &ParticleSystem::fadeIn)
        .field("fadeOut", &ParticleSystem::fadeOut)
        .field("gravityModifier", &ParticleSystem::gravityModifier)
        .field("shape", &ParticleSystem::shape)
        .field("shapeAngle", &ParticleSystem::shapeAngle)
        .field("shapeRadius", &ParticleSystem::shapeRadius)
        .field("shapeBox", &ParticleSystem::shapeBox)
        .field("emissionRate", &ParticleSystem::emissionRate)
        .field("bursts", &ParticleSystem::bursts)
        .field("emissionEnabled", &ParticleSystem::emissionEnabled)
        .field("maxParticles", &ParticleSystem::maxParticles)
        .field("worldSpace", &ParticleSystem::worldSpace)
        .field("seed", &ParticleSystem::seed)
        .field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime)
        .handler("Play", &ParticleSystem::play)
        .handler("Stop", &ParticleSystem::stop)
        .handler("Clear", &ParticleSystem::clear)
        .handler("Emit", &ParticleSystem::emitHandler);
    // No fields, as the anchor holds no data. TweenSystem::install adds the same type under the
    // same name when it finds none, so tweens also work without this call.
    Registry::get().add<TweenAnchor>("TweenAnchor");
    // A component apart from ParticleSystem, which simulates without it.
    Registry::get()
        .add<ParticleRenderer>("ParticleRenderer")
        .field("material", &ParticleRenderer::material)
        .field("sortMode", &ParticleRenderer::sortMode)
        .field("renderMode", &ParticleRenderer::renderMode);
}

}  // namespace eng
