#pragma once
// A shipped scene loaded as the headless runner loads it, for a benchmark to measure: every type
// and every system, the device's preferences store in a fresh data folder, so the frame measured
// is a player's frame. The newest warning of the log is kept to say why a scene cannot be
// measured.

#include <string>

#include "app/common/Setup.h"
#include "bench/ScratchFolder.h"
#include "bench/ShippedAssets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace bench {

struct LoadedScene {
    ScratchFolder data;  // outlives the engine, whose store writes into it to the end
    eng::Engine engine;
    std::string error;        // why the scene cannot be measured; empty when it can
    std::string lastProblem;  // the newest warning or error of the log
    int sink = 0;

    // scene: its name in the build list; what: how the error names it ("the play scene").
    LoadedScene(const char* scene, const std::string& what) : engine(shippedAssets()) {
        eng::Log::get().setEchoToStderr(false);
        sink = eng::Log::get().addSink([this](const eng::LogEntry& e) {
            if (e.level >= eng::LogLevel::Warning) lastProblem = e.text;
        });
        app::SetupOptions options;
        options.persistentFolder = data.path();
        options.headless = true;
        app::registerContentTypes();
        app::installEngineSystems(engine, options);
        if (!engine.loadBuildList() || !engine.loadSceneNow(scene)) error = what + " did not load: " + lastProblem;
    }
    ~LoadedScene() { eng::Log::get().removeSink(sink); }
    LoadedScene(const LoadedScene&) = delete;
    LoadedScene& operator=(const LoadedScene&) = delete;
};

}  // namespace bench
