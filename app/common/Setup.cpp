#include "app/common/Setup.h"

#include <memory>

#include "engine/anim/AnimTypes.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/PathMover.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/fx/FxTypes.h"
#include "engine/fx/ParticleSimulation.h"
#include "engine/fx/TweenSystem.h"
#include "engine/nav/NavSystem.h"
#include "engine/nav/NavTypes.h"
#include "engine/physics/PhysicsMesh.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/services/ServiceScriptCommands.h"
#include "engine/services/Services.h"
#include "engine/services/sandbox/SandboxStage.h"
#include "engine/store/SqlitePreferences.h"
#include "engine/ui/UiTypes.h"
#include "game/GameTypes.h"
#include "water/WaterTypes.h"

namespace app {

void registerAllTypes() {
    eng::registerUiTypes();
    eng::registerRenderTypes();
    eng::registerPhysicsTypes();
    eng::registerAudioTypes();
    eng::registerAnimTypes();
    eng::registerPathTypes();
    eng::registerFxTypes();
    eng::registerNavTypes();
    eng::registerServiceScriptCommands();
}

void registerContentTypes() {
    water::registerWaterTypes();
    game::registerGameTypes();
}

void installEngineSystems(eng::Engine& engine, const SetupOptions& options) {
    registerAllTypes();
    if (!options.persistentFolder.empty()) engine.setPersistentFolder(options.persistentFolder);
    if (!options.persistentFolder.empty())
        engine.setPreferences(std::make_unique<eng::SqlitePreferences>(options.persistentFolder));
    eng::installPhysics(engine);
    if (!eng::RenderSystem::of(engine))
        engine.addSystem(eng::RenderSystem::createNull(engine, engine.input().screenWidth(), engine.input().screenHeight()));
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
    eng::installUi(engine);
    eng::AudioOptions audio;
    audio.loopback = options.headless;
    // In the window the first frames do not wait for the music's decode; headless runs do, so
    // that what they render is the same every time.
    audio.waitForDecodes = options.headless;
    eng::AudioSystem::install(engine, audio);
    eng::AnimationSystem::install(engine);
    eng::TweenSystem::install(engine);
    eng::ParticleSimulation::install(engine);
    eng::NavSystem::install(engine);
    eng::Services& services = eng::Services::install(engine);
    // A network's full-screen ad takes the phone's screen and sends the game to the background:
    // the game holds (no clock, no physics, no sound) until the ad ends, as on a focus loss.
    if (eng::SandboxStage* stage = services.sandbox()) {
        eng::Time* time = &engine.time();
        stage->setScreenListener([time](bool adUp) { time->setHeld(adUp); });
    }
}

}  // namespace app
