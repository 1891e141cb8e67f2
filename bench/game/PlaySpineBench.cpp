// One headless frame of the shipped play scene with the level controller, the sound player, the
// ad manager and the level-object collector running, against the same scene with those game
// behaviours switched off: the difference is what the play spine costs a frame.
//
// The splash effects (the water's effects manager and every emitter on the boat, the fish and the
// crates) are measured the same way: the frame with them against the frame with them switched off
// before the scene starts. A last baseline leaves out every water effect, the splashes and the
// underwater view and sounds, the caustic lights, the shallow floor they light and the camera's
// dive: together they may add at most a quarter to the frame.
//
// The engine is set up as the headless runner sets it up (every type, every system, the device's
// preferences store in a fresh data folder), so the frame measured is the frame a player's
// device runs, water and store included.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "bench/game/LoadedScene.h"
#include "bench/Targets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "game/ads/AdManager.h"
#include "game/audio/AudioScript.h"
#include "game/play/MainScript.h"
#include "game/play/RuntimeLevls.h"
#include "water/UndaliaModuleFX.h"
#include "water/fx_EffectObject.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct PlayScene : bench::LoadedScene {
    eng::UiImage* fuel = nullptr;

    explicit PlayScene(bool gameBehaviours, bool splashEffects = true, bool waterEffects = true)
        : LoadedScene("Play", "the play scene") {
        if (!error.empty()) return;
        eng::SceneObject* fuelObject = engine.findPath("Canvas/Hud/FuelBar/Fuel");
        eng::SceneObject* ok = engine.findPath("Canvas/Objective/Ok");
        if (!fuelObject || !fuelObject->get<eng::UiImage>() || !ok || !ok->get<eng::Button>()) {
            error = "the play scene has no fuel bar or objective button";
            return;
        }
        if (!waterEffects) {
            // Out before the water module's set-up, which then skips each of them.
            for (const char* name : {"WaterEffects", "Caustics", "Shallows"})
                if (eng::SceneObject* o = engine.find(name)) o->setActive(false);
            if (auto* dive = dynamic_cast<eng::Behaviour*>(engine.find("Camera")->getComponent("DiveCamera")))
                dive->setEnabled(false);
        }
        if (!gameBehaviours) {
            engine.find("GameController")->get<game::MainScript>()->setEnabled(false);
            engine.find("GameController")->get<game::RuntimeLevls>()->setEnabled(false);
            engine.find("Camera")->get<game::AudioScript>()->setEnabled(false);
            engine.find("AdManager")->get<game::AdManager>()->setEnabled(false);
        }
        if (!splashEffects) switchOffSplashes();
        engine.frame(kFrame);
        ok->get<eng::Button>()->click();
        // Past the start: the fade is over and the ad networks have filled.
        for (int i = 0; i < 240; ++i) engine.frame(kFrame);
        fuel = fuelObject->get<eng::UiImage>();
    }

    // Before the first frame: the manager then makes no copies and no emitter ever schedules.
    void switchOffSplashes() {
        for (const auto& root : engine.activeScene().roots()) {
            std::vector<water::fx_EffectObject*> emitters;
            root->getAllInChildren<water::fx_EffectObject>(emitters, true);
            for (water::fx_EffectObject* e : emitters) e->setEnabled(false);
            std::vector<water::UndaliaModuleFX*> managers;
            root->getAllInChildren<water::UndaliaModuleFX>(managers, true);
            for (water::UndaliaModuleFX* m : managers) m->setEnabled(false);
        }
    }

    // Keeps the level running: neither the clock nor the fuel may run out during the measurement.
    void refill() {
        game::MainScript::targetTime = 100;
        if (fuel) fuel->setFillAmount(1);
    }
};

void runFrames(benchmark::State& state, bool gameBehaviours, bool splashEffects = true, bool waterEffects = true) {
    PlayScene play(gameBehaviours, splashEffects, waterEffects);
    if (!play.error.empty()) {
        state.SkipWithError(play.error.c_str());
        return;
    }
    const std::uint64_t structureBefore = play.engine.structureVersion();
    for (auto _ : state) {
        play.refill();
        play.engine.frame(kFrame);
    }
    if (play.engine.activeScene().name() != "Play") state.SkipWithError("the level ended during the measurement");
    state.SetItemsProcessed(state.iterations());
    // Objects and components that come and go per frame: what caches of the scene's structure
    // have to live with.
    state.counters["structure_changes_per_frame"] = benchmark::Counter(
        static_cast<double>(play.engine.structureVersion() - structureBefore) / static_cast<double>(state.iterations()));
}

void BM_PlaySpineFrame(benchmark::State& state) { runFrames(state, true); }
BENCHMARK(BM_PlaySpineFrame);

// Baseline of the splash effects: the whole frame with the water's effects manager and emitters off.
void BM_PlaySpineFrameNoSplash(benchmark::State& state) { runFrames(state, true, false); }
BENCHMARK(BM_PlaySpineFrameNoSplash);

// Baseline: the same scene, widgets, ad networks and systems, with the game behaviours off.
void BM_PlaySceneFrameBaseline(benchmark::State& state) { runFrames(state, false); }
BENCHMARK(BM_PlaySceneFrameBaseline);

// Baseline of every water effect: no splashes, no underwater view, no caustics. All of them
// together may add a quarter to the frame.
void BM_PlaySpineFrameWithoutWaterEffects(benchmark::State& state) { runFrames(state, true, false, false); }
BENCHMARK(BM_PlaySpineFrameWithoutWaterEffects);
SEA_BENCH_TARGET("BM_PlaySpineFrame", "<= 1.25 x BM_PlaySpineFrameWithoutWaterEffects");

}  // namespace
