/*
 * Builds a whole small scene in one constructor, so that a test has only to step frames and read
 * results. The constructor registers the types, makes the engine, adds a renderer and physics,
 * then a camera, the module object with its library, and the ocean with its children. The pointers
 * it keeps let tests reach straight into those objects between frames. When the GL renderer cannot
 * be made, the constructor stops early and leaves a reason instead of a scene.
 */
#pragma once
// A sea as the play scene has it, built in code: the module object with its library, and an
// infinite ocean with its four children, over the null renderer or an offscreen GL one.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Camera.h"
#include "engine/render/CubeMap.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Texture2D.h"
#include "engine/render/backend/EglOffscreenContext.h"
#include "water/UndaliaModule.h"
#include "water/UndaliaModuleLib.h"
#include "water/UndaliaObject.h"
#include "water/Undalia_reflectionMirror.h"
#include "water/WaterTypes.h"
#include "tests/water/SceneContent.h"

namespace water::test {

// Both folder macros must be string literals supplied by the build, because they are joined to
// "/assets" by literal concatenation.
inline eng::EngineConfig seaConfig() {
    eng::EngineConfig cfg;
    cfg.dataFolder = SEA_SOURCE_DIR "/assets";
    cfg.extraDataFolders = {SEA_BINARY_DIR "/assets"};
    return cfg;
}

class SeaWorld {
public:
    // gl: an offscreen GL renderer (skip when rs stays null); else the null backend.
    explicit SeaWorld(int tier = 2, bool gl = false, int width = 320, int height = 200) {
        eng::registerRenderTypes();
        eng::registerPhysicsTypes();
        registerWaterTypes();
        engine = std::make_unique<eng::Engine>(seaConfig());
        engine->assets().addSearchFolder(SEA_BINARY_DIR "/assets");
        // Has to come before scene content that names sound clips is loaded, since this engine
        // gets no audio system.
        readyForSceneContent(*engine);
        if (gl) {
            std::string err;
            auto ctx = eng::EglOffscreenContext::create(width, height, false, &err);
            // Both early returns leave rs, camera, module, surface and the other pointers null, so
            // a GL test must skip before it touches them.
            if (!ctx) { skipReason = "no offscreen GL here: " + err; return; }
            auto sys = eng::RenderSystem::createGl(*engine, std::move(ctx), eng::ColourSpace::Gamma, &err);
            if (!sys) { skipReason = "no GLES 3 renderer here: " + err; return; }
            rs = engine->addSystem(std::move(sys));
        } else {
            rs = engine->addSystem(eng::RenderSystem::createNull(*engine, width, height));
        }
        eng::installPhysics(*engine);

        eng::SceneObject* camObject = engine->createObject("Main Camera");
        camObject->setTag("MainCamera");
        // From 12 m up and pitched 15 degrees down, the line of sight meets height 0 after 12 /
        // tan(15) = 44.8 m, near z = 4.8, so the ocean at the origin is in view and gets drawn.
        camObject->transform().setPosition({0, 12, -40});
        camObject->transform().setEulerAngles({15, 0, 0});
        camera = camObject->add<eng::Camera>();
        camera->farClip = 1000;

        eng::SceneObject* moduleObject = engine->createObject("UNDALIA_Module");
        module = moduleObject->add<UndaliaModule>();
        // The tier decides which shaders the surface takes and whether it uses the reflection; the
        // default, 2, is one that does.
        module->platformTierIndex = tier;
        library = moduleObject->add<UndaliaModuleLib>();
        auto tex = [this](const char* name) { return engine->assets().load<eng::Texture2D>(std::string("textures/water/") + name); };
        library->texDisplace = tex("displace.png");
        library->texHeight1 = tex("height1.png");
        library->texHeight2 = tex("height2.png");
        library->texFoam = tex("foam.png");
        library->texRampWave = tex("ramp_wave.png");
        library->texRampDepth = tex("ramp_depth.png");
        library->texRampBlur = tex("ramp_blur.png");
        library->texRampFoam = tex("ramp_foam.png");
        library->texWave = tex("wave.png");
        library->texCube1 = engine->assets().load<eng::CubeMap>("textures/water/sky.cubemap");

        eng::SceneObject* ocean = engine->createObject("UNDALIA_Surface_Ocean");
        surface = ocean->add<UndaliaObject>();
        // Parents the new object to the ocean and puts it on the water layer. A null mesh name
        // gives a child without a renderer, as for the shoreline object.
        auto child = [&](const char* name, const char* mesh) {
            eng::SceneObject* c = engine->createObject(name, ocean);
            c->setLayer(kWaterLayer);
            if (mesh) {
                auto* r = c->add<eng::MeshRenderer>();
                r->mesh = engine->assets().load<eng::Mesh>(std::string("meshes/water/") + mesh);
            }
            return c;
        };
        main = child("Undalia_Object", "ocean_surface.grid");
        main->add<eng::MeshCollider>();
        far = child("Undalia_ObjectScale", "ocean_far.grid");
        // The far mesh lies 0.1 m under the main one, so the main one is the higher where they
        // overlap.
        far->transform().setLocalPosition({0, -0.1f, 0});
        reflection = child("Undalia_reflectionObject", "reflection_plane.grid");
        reflection->get<eng::MeshRenderer>()->setSharedMaterial(engine->assets().load<eng::Material>("water/reflection_plane.mat"));
        mirror = reflection->add<Undalia_reflectionMirror>();
        child("Undalia_shorelineObject", nullptr);
    }

    // One frame of 1/60 s (or the given length).
    void frame(float seconds = 1.0f / 60.0f) { engine->frame(seconds); }
    void frames(int n) { for (int i = 0; i < n; ++i) frame(); }
    // The surface updates only once some camera has drawn its main mesh: the first frame draws
    // it, the second is the first update.
    void firstUpdate() { frames(2); }

    // Owns the scene and the render system; the raw pointers below are valid only while it lives.
    std::unique_ptr<eng::Engine> engine;
    eng::RenderSystem* rs = nullptr;
    eng::Camera* camera = nullptr;
    UndaliaModule* module = nullptr;
    UndaliaModuleLib* library = nullptr;
    UndaliaObject* surface = nullptr;
    eng::SceneObject* main = nullptr;
    eng::SceneObject* far = nullptr;
    eng::SceneObject* reflection = nullptr;
    Undalia_reflectionMirror* mirror = nullptr;
    // Empty unless a GL renderer was asked for and could not be made.
    std::string skipReason;
};

}  // namespace water::test
