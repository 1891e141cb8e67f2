// The headless runner with every engine and game type, over the actors' scenario data: the test
// scene and a bare stand-in for the game-over screen live in this folder, what they use in the
// shipped assets.
#include "app/common/Setup.h"
#include "app/runner/RunnerMain.h"
#include "engine/core/Engine.h"
#include "game/GameTypes.h"

int main(int argc, char** argv) {
    return app::runHeadless(
        argc, argv,
        [](eng::Engine& engine, const app::RunnerArgs& args) {
            engine.assets().addSearchFolder(SEA_ASSET_DIR);
            engine.assets().addSearchFolder(SEA_GENERATED_ASSET_DIR);
            app::SetupOptions options;
            options.persistentFolder = args.persistentFolder;
            options.headless = true;
            app::installEngineSystems(engine, options);
            game::registerGameTypes();
        },
        ACTORS_DATA_DIR);
}
