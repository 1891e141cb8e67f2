// seachase-headless: the game's scenes without a window, driven by scripts (docs/runner.md).
#include "app/common/Setup.h"
#include "app/runner/RunnerMain.h"
#include "engine/core/Engine.h"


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
            app::registerContentTypes();
        },
        SEA_ASSET_DIR);
}
