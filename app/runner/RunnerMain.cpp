/*
 * Turns a command line into one headless run: it reads the options, builds an engine with the
 * given seed, hands it to the caller's set-up function, then feeds an optional first scene and the
 * scripts in order to a single ScriptRunner, so state carries over from one script to the next.
 * Exit codes tell the outcomes apart: 2 for a bad command line, 1 for a scene or script that
 * failed, 0 otherwise. The engine lives in an inner block so that it is gone before a temporary
 * data folder is removed.
 */
#include "app/runner/RunnerMain.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <vector>

#include "app/runner/ScriptRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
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
    "  --hash-every <frames>    print the state digest every so many frames (a replay's trace)\n"
    "  --quiet                  do not echo the log or the commands\n"
    "  --help                   this text and the script commands\n";

// The whole text must be digits that fit 32 bits: 4294967296 is out of range, 12x leaves the end
// pointer short of the end, and from_chars refuses a sign or a leading space. out changes only on
// success.
bool parseSeed(const std::string& s, unsigned& out) {
    std::uint32_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return false;
    out = v;
    return true;
}

// strtof stops at the first character it cannot use, so 0.02s leaves end on the s and is refused;
// validFrameTime then bounds the number. On failure out keeps its old value.
bool parseFrameTime(const std::string& s, float& out) {
    char* end = nullptr;
    const float v = std::strtof(s.c_str(), &end);
    if (s.empty() || !end || *end != '\0' || !validFrameTime(v)) return false;
    out = v;
    return true;
}

// create_directory returns true only when it made the folder itself, so a name already in use
// leads to another random number and not to a shared folder. After sixteen failed tries the result
// is empty.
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
        // Takes the next argument as the option's value and moves i past it, whatever it looks
        // like: --script --quiet asks for a script named --quiet.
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
            ScriptRunner::printCommands(std::cout);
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
            if (!parseSeed(v, args.seed)) {
                std::cerr << "seachase-headless: --seed must be a whole number from 0 to " << UINT32_MAX << ", not '" << v
                          << "'\n";
                return 2;
            }
        } else if (a == "--frame-time") {
            if (!value(v)) return 2;
            if (!parseFrameTime(v, options.frameTime)) {
                std::cerr << "seachase-headless: --frame-time must be a number of seconds above 0 and at most "
                          << kMaxFrameTime << ", not '" << v << "'\n";
                return 2;
            }
        } else if (a == "--hash-every") {
            if (!value(v)) return 2;
            auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), options.hashEvery);
            // ScriptRunner::step reads a count of 0 as no trace, so 0 is refused here instead of
            // silently printing nothing.
            if (v.empty() || ec != std::errc() || end != v.data() + v.size() || options.hashEvery < 1) {
                std::cerr << "seachase-headless: --hash-every must be a whole number of frames from 1 up, not '" << v
                          << "'\n";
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
        // runLine only stores its message, so it is printed here; runFile prints its own.
        if (!scene.empty() && !runner.runLine("load " + scene)) {
            std::cout << "runner: " << runner.lastError() << "\n";
            code = 1;
        }
        for (const auto& s : scripts) {
            // One failure ends the run: later scripts would start from a state the failed one left
            // half done.
            if (code != 0) break;
            if (!runner.runFile(s)) code = 1;
        }
        engine.sendQuit();
    }
    eng::Log::get().openFile("");
    // Only a folder made by this run is deleted; one given with --data-dir stays as the run left
    // it.
    if (tempPersistent && !args.persistentFolder.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(args.persistentFolder, ec);
    }
    return code;
}

}  // namespace app
