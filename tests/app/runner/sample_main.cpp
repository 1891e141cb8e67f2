// The runner with the sample behaviours, over the sample scenes of this folder.
#include "SampleBehaviours.h"
#include "app/runner/RunnerMain.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"

namespace {
int sampleLevel = 0;  // game-state style field the scripts read and set
}

int main(int argc, char** argv) {
    return app::runHeadless(
        argc, argv,
        [](eng::Engine&, const app::RunnerArgs&) {
            sample::registerSampleTypes();
            eng::Registry::get().addGlobal("Sample.level", &sampleLevel);
        },
        SAMPLE_DATA_DIR);
}
