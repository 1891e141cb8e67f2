#pragma once
// The sea of SeaWorld with the water's effect objects from the shipped prefab, particles and a
// silent sound device: a camera that can be put over or under the surface.

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/fx/FxTypes.h"
#include "engine/fx/ParticleSimulation.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/render/ParticleRenderer.h"
#include "tests/water/SeaWorld.h"
#include "water/WaterDataHolders.h"

namespace water::test {

class UnderwaterWorld : public SeaWorld {
public:
    // effects: the JSON objects to load beside the sea (default: the shipped effect prefab).
    explicit UnderwaterWorld(const std::string& effects = R"({"objects": [{"name": "WaterEffects",
                                                             "prefab": "scenes/prefabs/water_effects.json"}]})",
                             int tier = 2, bool gl = false)
        : SeaWorld(tier, gl) {
        if (!skipReason.empty()) return;
        UndaliaModule::doWaterTransition = false;  // class-wide: a dive of an earlier test is no dive here
        eng::registerFxTypes();
        eng::registerAudioTypes();
        eng::AudioOptions audio;
        audio.loopback = true;
        eng::AudioSystem::install(*engine, audio);
        eng::ParticleSimulation::install(*engine);
        std::string error;
        loaded = eng::SceneLoader::loadText(*engine, engine->activeScene(), effects, "effects", error);
        EXPECT_TRUE(loaded) << error;
    }

    // The camera, level, this far above (positive) or below (negative) the undisturbed surface.
    void cameraAt(float height) {
        camera->transform().setPosition({0, height, 0});
        camera->transform().setEulerAngles({0, 0, 0});
    }
    void seconds(float s) {
        const int n = static_cast<int>(s * 60.0f + 0.5f);
        frames(n);
    }
    eng::SceneObject* named(const char* name) const { return engine->find(name); }
    eng::ParticleSystem* particles(const char* name) const { return named(name)->get<eng::ParticleSystem>(); }
    bool particleRendererOn(const char* name) const { return named(name)->get<eng::ParticleRenderer>()->enabled(); }
    eng::MeshRenderer* refractRenderer() const { return named("effect_refract_plane")->get<eng::MeshRenderer>(); }

    bool loaded = false;
};

}  // namespace water::test
