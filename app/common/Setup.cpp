#include "app/common/Setup.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/UiTypes.h"

#if SEA_HAVE_STORE
#include "engine/store/SqlitePreferences.h"
#endif
#if SEA_HAVE_PHYSICS
#include "engine/physics/PhysicsTypes.h"
#endif
#if SEA_HAVE_RENDER
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#endif
#if SEA_HAVE_RENDER && SEA_HAVE_PHYSICS
#include "engine/physics/PhysicsMesh.h"
#endif
#if SEA_HAVE_WATER
#include "water/WaterTypes.h"
#endif
#if SEA_HAVE_GAME
#include "game/GameTypes.h"
#endif
#if SEA_HAVE_AUDIO
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#endif
#if SEA_HAVE_ANIM
#include "engine/anim/AnimTypes.h"
#include "engine/anim/PathMover.h"
#include "engine/anim/AnimationSystem.h"
#endif
#if SEA_HAVE_FX
#include "engine/fx/FxTypes.h"
#include "engine/fx/ParticleSimulation.h"
#include "engine/fx/TweenSystem.h"
#endif
#if SEA_HAVE_NAV
#include "engine/nav/NavSystem.h"
#include "engine/nav/NavTypes.h"
#endif
#if SEA_HAVE_NET
#include "engine/net/NetSystem.h"
#endif
#if SEA_HAVE_SERVICES
#include "engine/services/ServiceScriptCommands.h"
#include "engine/services/Services.h"
#endif

namespace app {

void registerAllTypes() {
    eng::registerUiTypes();
#if SEA_HAVE_RENDER
    eng::registerRenderTypes();
#endif
#if SEA_HAVE_PHYSICS
    eng::registerPhysicsTypes();
#endif
#if SEA_HAVE_AUDIO
    eng::registerAudioTypes();
#endif
#if SEA_HAVE_ANIM
    eng::registerAnimTypes();
    eng::registerPathTypes();
#endif
#if SEA_HAVE_FX
    eng::registerFxTypes();
#endif
#if SEA_HAVE_NAV
    eng::registerNavTypes();
#endif
#if SEA_HAVE_SERVICES
    eng::registerServiceScriptCommands();
#endif
}

void registerContentTypes() {
#if SEA_HAVE_WATER
    water::registerWaterTypes();
#endif
#if SEA_HAVE_GAME
    game::registerGameTypes();
#endif
}

void installEngineSystems(eng::Engine& engine, const SetupOptions& options) {
    registerAllTypes();
#if SEA_HAVE_STORE
    if (!options.persistentFolder.empty())
        engine.setPreferences(std::make_unique<eng::SqlitePreferences>(options.persistentFolder));
#endif
#if SEA_HAVE_PHYSICS
    eng::installPhysics(engine);
#endif
#if SEA_HAVE_RENDER
    if (!eng::RenderSystem::of(engine))
        engine.addSystem(eng::RenderSystem::createNull(engine, engine.input().screenWidth(), engine.input().screenHeight()));
#endif
#if SEA_HAVE_RENDER && SEA_HAVE_PHYSICS
    // Mesh colliders named in scenes take the triangles of the render mesh of that name.
    eng::AssetLibrary& assets = engine.assets();
    assets.setNamedLoader<eng::PhysicsMesh>([&assets](const std::string& name, std::string& error) {
        auto mesh = assets.load<eng::Mesh>(name, &error);
        if (!mesh) return std::shared_ptr<eng::PhysicsMesh>();
        auto out = std::make_shared<eng::PhysicsMesh>();
        out->positions = mesh->positions();
        out->uvs = mesh->uvs();
        out->indices = mesh->indices();
        return out;
    });
#endif
    eng::installUi(engine);
#if SEA_HAVE_AUDIO
    eng::AudioOptions audio;
    audio.loopback = options.headless;
    eng::AudioSystem::install(engine, audio);
#endif
#if SEA_HAVE_ANIM
    eng::AnimationSystem::install(engine);
#endif
#if SEA_HAVE_FX
    eng::TweenSystem::install(engine);
    eng::ParticleSimulation::install(engine);
#endif
#if SEA_HAVE_NAV
    eng::NavSystem::install(engine);
#endif
#if SEA_HAVE_SERVICES
    eng::Services::install(engine);
#elif SEA_HAVE_NET
    if (!engine.system<eng::NetSystem>()) engine.addSystem(std::make_unique<eng::NetSystem>());
#endif
}

}  // namespace app
