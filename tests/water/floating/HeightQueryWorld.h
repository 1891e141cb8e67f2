#pragma once
// A small sea for the height query and buoyancy: the module with its library, one "3D Waves"
// surface (a flat grid with a mesh collider on the water layer) that stays where it is put, a
// camera looking at it, physics, and the null renderer or an offscreen GL one.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Texture2D.h"
#include "engine/render/backend/EglOffscreenContext.h"
#include "water/UndaliaModule.h"
#include "water/UndaliaModuleLib.h"
#include "water/UndaliaObject.h"
#include "water/WaterTypes.h"
#include "tests/water/SceneContent.h"

namespace water::test {

struct SeaOptions {
    int tier = 0;
    bool gl = false;
    int width = 200, height = 200;  // pixels of the offscreen picture
    float size = 200;  // metres of surface along x and z
    int quads = 20;  // grid quads along x and z
    float level = 0;  // metres: height of the surface mesh
    std::string dataFolder;  // the data folder preset files are written in; empty: the shipped one
};

class HeightQueryWorld {
public:
    explicit HeightQueryWorld(SeaOptions o = {}) : options(o) {
        eng::registerRenderTypes();
        eng::registerPhysicsTypes();
        registerWaterTypes();
        eng::EngineConfig cfg;
        cfg.dataFolder = o.dataFolder.empty() ? SEA_SOURCE_DIR "/assets" : o.dataFolder;
        cfg.extraDataFolders = {SEA_BINARY_DIR "/assets"};
        engine = std::make_unique<eng::Engine>(cfg);
        if (!o.dataFolder.empty()) engine->assets().addSearchFolder(SEA_SOURCE_DIR "/assets");
        engine->assets().addSearchFolder(SEA_BINARY_DIR "/assets");
        readyForSceneContent(*engine);
        if (o.gl) {
            std::string err;
            auto ctx = eng::EglOffscreenContext::create(o.width, o.height, false, &err);
            if (!ctx) { skipReason = "no offscreen GL here: " + err; return; }
            auto sys = eng::RenderSystem::createGl(*engine, std::move(ctx), eng::ColourSpace::Gamma, &err);
            if (!sys) { skipReason = "no GLES 3 renderer here: " + err; return; }
            rs = engine->addSystem(std::move(sys));
        } else {
            rs = engine->addSystem(eng::RenderSystem::createNull(*engine, o.width, o.height));
        }
        eng::installPhysics(*engine);

        eng::SceneObject* camObject = engine->createObject("Main Camera");
        camObject->setTag("MainCamera");
        camObject->transform().setPosition({0, 30, -60});
        camObject->transform().setEulerAngles({30, 0, 0});
        camera = camObject->add<eng::Camera>();

        eng::SceneObject* moduleObject = engine->createObject("UNDALIA_Module");
        module = moduleObject->add<UndaliaModule>();
        module->platformTierIndex = o.tier;
        library = moduleObject->add<UndaliaModuleLib>();
        library->texHeight1 = engine->assets().load<eng::Texture2D>("textures/water/height1.png");
        library->presetRepository = {"water/presets/UNDALIA_PRESET_inland.txt", "water/presets/UNDALIA_PRESET_ocean.txt"};

        water = engine->createObject("UNDALIA_Surface_Test");
        surface = water->add<UndaliaObject>();
        surface->typeIndex = 1;
        surface->presetIndex = -1;
        surface->waveHeight = 1.5f;
        surface->detailHeight = 0.4f;
        surface->waveScale = 0.8f;
        surface->detailScale = 0.12f;
        surface->flowSpeed = 0.3f;
        surface->foamSpeed = 0.4f;
        surface->flow_dir_degrees = 60;
        water->transform().setEulerAngles({0, 0, 0});
        water->transform().setPosition({0, o.level, 0});
        mesh = engine->createObject("Undalia_Object", water);
        mesh->setLayer(kWaterLayer);
        renderer = mesh->add<eng::MeshRenderer>();
        renderer->mesh = eng::MeshPrimitives::plane(o.size, o.size, o.quads, o.quads);
        mesh->add<eng::MeshCollider>();
    }

    // Frames of 1/60 s: the surface needs its first drawn frame and 0.1 s before its scale block.
    void frames(int n, float seconds = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) engine->frame(seconds);
    }
    void settle() { frames(12); }

    SeaOptions options;
    std::unique_ptr<eng::Engine> engine;
    eng::RenderSystem* rs = nullptr;
    eng::Camera* camera = nullptr;
    UndaliaModule* module = nullptr;
    UndaliaModuleLib* library = nullptr;
    eng::SceneObject* water = nullptr;
    UndaliaObject* surface = nullptr;
    eng::SceneObject* mesh = nullptr;
    eng::MeshRenderer* renderer = nullptr;
    std::string skipReason;
};

}  // namespace water::test
