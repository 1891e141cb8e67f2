#pragma once
// The one place that gives an engine its systems and registers every engine type: the game window
// and the headless runner both start here, so a scene that loads in one loads in the other.

#include <string>

namespace eng {
class Engine;
}

namespace app {

struct SetupOptions {
    // The device's data folder: the preferences store lives here. Empty: preferences in memory.
    std::string persistentFolder;
    // True for runs without a window: a null renderer, sound rendered into memory.
    bool headless = true;
};

// Registers the component types of every engine subsystem; safe to call more than once.
void registerAllTypes();

// Registers the water package's and the game's types (the executables link both).
void registerContentTypes();

// Registers the types and installs every subsystem's engine system that the engine does not have
// yet. A window that made its own renderer adds it first; headless engines get a null one.
void installEngineSystems(eng::Engine& engine, const SetupOptions& options);

}  // namespace app
