#pragma once
// What the water's headless benchmarks stand on: an engine over the shipped assets with the null
// renderer, physics and the water's types, a main camera, the water module at the pro tier with
// the shipped height texture, and (addSea) the play scene's ocean mesh on the water layer with
// its mesh collider, under a surface with the play scene's wave heights.

#include <memory>

#include "bench/ShippedAssets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/fx/FxTypes.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Texture2D.h"
#include "water/UndaliaModule.h"
#include "water/UndaliaModuleLib.h"
#include "water/UndaliaObject.h"
#include "water/WaterTypes.h"

namespace bench {

struct WaterBenchSea {
    std::unique_ptr<eng::Engine> engine;
    eng::SceneObject* moduleObject = nullptr;
    water::UndaliaModule* module = nullptr;
    eng::SceneObject* water = nullptr;
    water::UndaliaObject* surface = nullptr;

    WaterBenchSea(eng::Vec3 cameraAt, eng::Vec3 cameraAngles) {
        eng::Log::get().setEchoToStderr(false);
        eng::registerRenderTypes();
        eng::registerPhysicsTypes();
        eng::registerFxTypes();
        water::registerWaterTypes();
        engine = std::make_unique<eng::Engine>(shippedAssets());
        engine->addSystem(eng::RenderSystem::createNull(*engine, 320, 200));
        eng::installPhysics(*engine);
        eng::SceneObject* cam = engine->createObject("Main Camera");
        cam->setTag("MainCamera");
        cam->transform().setPosition(cameraAt);
        cam->transform().setEulerAngles(cameraAngles);
        cam->add<eng::Camera>();
        moduleObject = engine->createObject("UNDALIA_Module");
        module = moduleObject->add<water::UndaliaModule>();
        module->platformTierIndex = 2;
        moduleObject->add<water::UndaliaModuleLib>()->texHeight1 =
            engine->assets().load<eng::Texture2D>("textures/water/height1.png");
    }

    // The sea itself; after whatever must stand on the module before a surface comes (an effects manager).
    void addSea() {
        water = engine->createObject("UNDALIA_Surface_Ocean");
        surface = water->add<water::UndaliaObject>();
        surface->presetIndex = -1;
        surface->waveHeight = 1.2f;
        surface->detailHeight = 0.35f;
        eng::SceneObject* mesh = engine->createObject("Undalia_Object", water);
        mesh->setLayer(water::kWaterLayer);
        mesh->add<eng::MeshRenderer>()->mesh = engine->assets().load<eng::Mesh>("meshes/water/ocean_surface.grid");
        mesh->add<eng::MeshCollider>();
    }
};

}  // namespace bench
