// One headless frame of the shipped play scene with the level controller, the sound player, the
// ad manager and the level-object collector running, against the same scene with those game
// behaviours switched off: the difference is what the play spine costs a frame.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/fx/FxTypes.h"
#include "engine/fx/TweenSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiTypes.h"
#include "game/GameTypes.h"
#include "game/ads/AdManager.h"
#include "game/play/MainScript.h"
#include "game/play/RuntimeLevls.h"
#include "game/screens/AudioScript.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct PlayScene {
    eng::Engine engine;
    eng::UiImage* fuel = nullptr;

    static eng::EngineConfig config() {
        eng::EngineConfig c;
        c.dataFolder = std::string(SEA_SOURCE_DIR) + "/assets";
        c.extraDataFolders = {std::string(SEA_BINARY_DIR) + "/assets"};
        return c;
    }

    explicit PlayScene(bool gameBehaviours) : engine(config()) {
        eng::Log::get().setEchoToStderr(false);
        eng::registerAudioTypes();
        eng::registerRenderTypes();
        eng::registerFxTypes();
        game::registerGameTypes();
        engine.addSystem(eng::RenderSystem::createNull(engine));
        eng::installUi(engine);
        eng::AudioOptions audio;
        audio.loopback = true;
        eng::AudioSystem::install(engine, audio);
        eng::TweenSystem::install(engine);
        eng::Services::install(engine);
        if (!engine.loadBuildList() || !engine.loadSceneNow("Play")) return;
        fuel = engine.findPath("Canvas/Hud/FuelBar/Fuel")->get<eng::UiImage>();
        if (!gameBehaviours) {
            engine.find("GameController")->get<game::MainScript>()->setEnabled(false);
            engine.find("GameController")->get<game::RuntimeLevls>()->setEnabled(false);
            engine.find("Camera")->get<game::AudioScript>()->setEnabled(false);
            engine.find("AdManager")->get<game::AdManager>()->setEnabled(false);
        }
        engine.frame(kFrame);
        engine.findPath("Canvas/Objective/Ok")->get<eng::Button>()->click();
        // Past the start: the fade is over and the ad networks have filled.
        for (int i = 0; i < 240; ++i) engine.frame(kFrame);
    }

    // Keeps the level running: neither the clock nor the fuel may run out during the measurement.
    void refill() {
        game::MainScript::targetTime = 100;
        if (fuel) fuel->setFillAmount(1);
    }
};

void runFrames(benchmark::State& state, bool gameBehaviours) {
    PlayScene play(gameBehaviours);
    if (!play.fuel) {
        state.SkipWithError("the play scene did not load");
        return;
    }
    for (auto _ : state) {
        play.refill();
        play.engine.frame(kFrame);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_PlaySpineFrame(benchmark::State& state) { runFrames(state, true); }
BENCHMARK(BM_PlaySpineFrame);

// Baseline: the same scene, widgets, ad networks and systems, with the game behaviours off.
void BM_PlaySceneFrameBaseline(benchmark::State& state) { runFrames(state, false); }
BENCHMARK(BM_PlaySceneFrameBaseline);

}  // namespace
