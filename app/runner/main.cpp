// seachase-headless: the game's scenes without a window, driven by scripts (docs/runner.md).
#include "app/common/Setup.h"
#include "app/runner/RunnerMain.h"
#include "engine/core/Engine.h"

#if SEA_HAVE_WATER
#include "water/WaterTypes.h"
#endif
#if SEA_HAVE_GAME
#include "game/GameTypes.h"
#endif

int main(int argc, char** argv) {
    return app::runHeadless(
        argc, argv,
        [](eng::Engine& engine, const app::RunnerArgs& args) {
            // Generated assets (textures, sounds) of the build are found after the shipped ones.
            engine.assets().addSearchFolder(SEA_GENERATED_ASSET_DIR);
            app::SetupOptions options;
            options.persistentFolder = args.persistentFolder;
            options.headless = true;
            app::installEngineSystems(engine, options);
#if SEA_HAVE_WATER
            water::registerWaterTypes();
#endif
#if SEA_HAVE_GAME
            game::registerGameTypes();
#endif
        },
        SEA_ASSET_DIR);
}
