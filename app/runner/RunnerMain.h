#pragma once
// The headless runner's entry point, shared by the game's runner and test runners that add
// behaviours of their own.

#include <functional>
#include <string>

namespace eng {
class Engine;
struct EngineConfig;
}

namespace app {

struct RunnerArgs {
    std::string dataFolder;        // shipped data (scenes, shaders, ...)
    std::string persistentFolder;  // the device's own data: the preferences store lives here
    unsigned seed = 12345;
};

// Installs systems and registers types on a new engine.
using RunnerSetup = std::function<void(eng::Engine&, const RunnerArgs&)>;

// Parses the command line (--help lists it), builds the engine, runs the scripts and returns the
// process exit code: 0 when every check passed.
int runHeadless(int argc, char** argv, const RunnerSetup& setup, const std::string& defaultDataFolder);

}  // namespace app
