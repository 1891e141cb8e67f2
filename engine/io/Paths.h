#pragma once
// Where the game finds its files: the data folder (shipped assets, read-only), the persistent
// data folder (per-user writable: preferences, caches) and the state folder (logs).
//
// Persistent data folder, first match wins:
//   1. the --data-dir command-line value        (a relative value is taken from the working folder)
//   2. the SEA_DATA_DIR environment variable    (likewise)
//   3. $XDG_DATA_HOME/seachase                   (only when absolute: relative values are ignored)
//   4. $HOME/.local/share/seachase
// State folder: <override>/state when 1 or 2 is given, so that a run pointed at its own folder
// leaves nothing in the user's folders; otherwise $XDG_STATE_HOME/seachase (absolute only), then
// $HOME/.local/state/seachase.

#include <string>

namespace eng {

// Everything the folder choice depends on, gathered in one place so the rules can be checked
// without touching the real environment.
struct PathInputs {
    std::string dataDirOption;  // value of --data-dir; empty when not given
    std::string seaDataDir;  // SEA_DATA_DIR; empty when unset
    std::string xdgDataHome;  // XDG_DATA_HOME; empty when unset
    std::string xdgStateHome;  // XDG_STATE_HOME; empty when unset
    std::string home;  // HOME, or the account's home folder when HOME is unset
    std::string workingFolder;  // absolute; resolves relative override values
};

class Paths {
public:
    static constexpr const char* kGameFolder = "seachase";

    // dataFolder: the shipped assets folder as given (usually "assets" or an absolute path).
    Paths(std::string dataFolder, const PathInputs& inputs);

    // Reads the process environment; dataDirOption is the --data-dir value (empty when absent).
    static PathInputs environment(const std::string& dataDirOption = {});
    // Finds the --data-dir value in a command line ("--data-dir DIR" or "--data-dir=DIR").
    static std::string dataDirOption(int argc, const char* const* argv);

    const std::string& dataFolder() const { return dataFolder_; }
    // These create the folder on first use; when that fails they log once and still return
    // the path, so callers fail on their own file operations with their own messages.
    const std::string& persistentDataFolder();
    const std::string& stateFolder();
    // The path of the persistent data folder without creating it.
    const std::string& persistentDataPath() const { return persistent_; }
    const std::string& statePath() const { return state_; }
    // The log file inside the state folder.
    std::string logFile();

private:
    std::string dataFolder_;
    std::string persistent_;
    std::string state_;
    bool persistentTried_ = false;
    bool stateTried_ = false;
};

}  // namespace eng
