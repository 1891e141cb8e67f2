#include "app/runner/RunnerMain.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <vector>

#include "app/runner/ScriptRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ScriptCommands.h"
#include "engine/io/Paths.h"

namespace app {

namespace {

const char* kUsage =
    "usage: seachase-headless [options] --script <file> [--script <file> ...]\n"
    "Runs scenes without a window at a fixed frame time, driven by scripts (docs/runner.md).\n"
    "  --script <file>          a script to run; several run in order on one engine\n"
    "  --assets <folder>        shipped data folder (default: the build's assets)\n"
    "  --data-dir <folder>      the device's data folder (default: a new empty temporary folder)\n"
    "  --scene <name|index>     scene to load before the scripts run\n"
    "  --seed <n>               seed of the random source (default 12345)\n"
    "  --frame-time <seconds>   fixed frame time (default 1/60)\n"
    "  --quiet                  do not echo the log or the commands\n"
    "  --help                   this text\n";

std::string makeTempFolder() {
    std::random_device rd;
    for (int attempt = 0; attempt < 16; ++attempt) {
        auto p = std::filesystem::temp_directory_path() / ("seachase-run-" + std::to_string(rd()));
        std::error_code ec;
        if (std::filesystem::create_directory(p, ec)) return p.string();
    }
    return {};
}

}  // namespace

int runHeadless(int argc, char** argv, const RunnerSetup& setup, const std::string& defaultDataFolder) {
    RunnerArgs args;
    args.dataFolder = defaultDataFolder;
    std::vector<std::string> scripts;
    std::string scene;
    RunnerOptions options;
    bool quiet = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                std::cerr << "seachase-headless: " << a << " needs a value\n" << kUsage;
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            // The subsystems' own script commands come with the set-up.
            eng::Log::get().setEchoToStderr(false);
            eng::Engine engine;
            if (setup) setup(engine, args);
            if (!eng::ScriptCommands::get().all().empty()) std::cout << "Commands of the subsystems:\n";
            for (const auto& [name, entry] : eng::ScriptCommands::get().all())
                std::cout << "  " << entry.usage << "\n";
            return 0;
        } else if (a == "--script") {
            if (!value(v)) return 2;
            scripts.push_back(v);
        } else if (a == "--assets") {
            if (!value(args.dataFolder)) return 2;
        } else if (a == "--data-dir") {
            if (!value(args.persistentFolder)) return 2;
        } else if (a == "--scene") {
            if (!value(scene)) return 2;
        } else if (a == "--seed") {
            if (!value(v)) return 2;
            args.seed = static_cast<unsigned>(std::strtoul(v.c_str(), nullptr, 10));
        } else if (a == "--frame-time") {
            if (!value(v)) return 2;
            options.frameTime = std::strtof(v.c_str(), nullptr);
            if (!(options.frameTime > 0)) {
                std::cerr << "seachase-headless: --frame-time must be above 0\n";
                return 2;
            }
        } else if (a == "--quiet") {
            quiet = true;
        } else {
            std::cerr << "seachase-headless: unknown option " << a << "\n" << kUsage;
            return 2;
        }
    }
    if (scripts.empty() && scene.empty()) {
        std::cerr << kUsage;
        return 2;
    }
    bool tempPersistent = args.persistentFolder.empty();
    if (tempPersistent) args.persistentFolder = makeTempFolder();

    eng::Log::get().setEchoToStderr(!quiet);
    {
        // The log also goes to the state folder of the device's data, as in the game.
        eng::PathInputs inputs = eng::Paths::environment(args.persistentFolder);
        eng::Paths paths(args.dataFolder, inputs);
        eng::Log::get().openFile(paths.logFile());
    }
    options.echo = !quiet;
    int code = 0;
    {
        eng::EngineConfig cfg;
        cfg.dataFolder = args.dataFolder;
        cfg.headless = true;
        cfg.seed = args.seed;
        eng::Engine engine(cfg);
        if (setup) setup(engine, args);
        if (!engine.loadBuildList()) eng::logWarning("runner: no build list; scenes load by file only");
        ScriptRunner runner(engine, std::cout, options);
        if (!scene.empty() && !runner.runLine("load " + scene)) {
            std::cout << "runner: " << runner.lastError() << "\n";
            code = 1;
        }
        for (const auto& s : scripts) {
            if (code != 0) break;
            if (!runner.runFile(s)) code = 1;
        }
        engine.sendQuit();
    }
    eng::Log::get().openFile("");
    if (tempPersistent && !args.persistentFolder.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(args.persistentFolder, ec);
    }
    return code;
}

}  // namespace app
