/*
 * Works out the folders the game writes to from a gathered set of inputs. The value found by
 * dataDirOption can be fed to environment, whose result the constructor turns into two fixed paths
 * without touching the disk. Creation waits until a folder is first asked for, and asking for the
 * log file's path counts as that for the state folder.
 */
#include "engine/io/Paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "engine/io/Files.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

// Unset and empty variables look the same to the rules that follow.
std::string envOrEmpty(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

bool isAbsolute(const std::string& p) { return !p.empty() && p.front() == '/'; }

// Dots are resolved by text alone, without looking at links: "/a/b" joined with "../c" gives
// "/a/c".
std::string joined(const std::string& a, std::string_view b) {
    return (fs::path(a) / b).lexically_normal().string();
}

// A value the user typed: a relative one means "from where I am".
std::string fromWorkingFolder(const std::string& value, const std::string& workingFolder) {
    if (isAbsolute(value)) return fs::path(value).lexically_normal().string();
    return joined(workingFolder.empty() ? std::string(".") : workingFolder, value);
}

// The XDG base folder rules: unset, empty or relative values are ignored.
std::string xdgFolder(const std::string& value, const std::string& home, std::string_view fallback) {
    // "/x" gives "/x/seachase"; a value of "x" is passed over, and home "/home/u" leads to
    // "/home/u/.local/share/seachase" for the data folder.
    if (isAbsolute(value)) return joined(value, Paths::kGameFolder);
    std::string base = isAbsolute(home) ? home : std::string("/tmp");
    return joined(joined(base, fallback), Paths::kGameFolder);
}

}  // namespace

Paths::Paths(std::string dataFolder, const PathInputs& in) : dataFolder_(std::move(dataFolder)) {
    // An override is used as it stands, without the game folder name: "run1" given from "/w"
    // yields "/w/run1" and "/w/run1/state".
    std::string override = !in.dataDirOption.empty() ? in.dataDirOption : in.seaDataDir;
    if (!override.empty()) {
        persistent_ = fromWorkingFolder(override, in.workingFolder);
        state_ = joined(persistent_, "state");
        return;
    }
    persistent_ = xdgFolder(in.xdgDataHome, in.home, ".local/share");
    state_ = xdgFolder(in.xdgStateHome, in.home, ".local/state");
}

PathInputs Paths::environment(const std::string& dataDirOption) {
    PathInputs in;
    in.dataDirOption = dataDirOption;
    in.seaDataDir = envOrEmpty("SEA_DATA_DIR");
    in.xdgDataHome = envOrEmpty("XDG_DATA_HOME");
    in.xdgStateHome = envOrEmpty("XDG_STATE_HOME");
    in.home = envOrEmpty("HOME");
    if (in.home.empty()) {
        // Services and some launchers start without HOME; the account still has one.
        struct passwd pw {};
        struct passwd* found = nullptr;
        char buf[4096];
        // getpwuid_r also returns 0 when the account has no entry, so found is checked too. pw_dir
        // points into buf and is copied into the string before buf goes out of scope.
        if (::getpwuid_r(::getuid(), &pw, buf, sizeof buf, &found) == 0 && found && pw.pw_dir)
            in.home = pw.pw_dir;
    }
    std::error_code ec;
    // On failure this is empty, and fromWorkingFolder then uses ".".
    in.workingFolder = fs::current_path(ec).string();
    return in;
}

std::string Paths::dataDirOption(int argc, const char* const* argv) {
    constexpr std::string_view name = "--data-dir";
    std::string value;
    // The last value wins, a final "--data-dir" with nothing after it is ignored, and
    // "--data-dirs=x" does not match because '=' must follow the name directly.
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i] ? argv[i] : "";
        if (arg == name && i + 1 < argc) value = argv[++i];
        else if (arg.size() > name.size() && arg.substr(0, name.size()) == name &&
                 arg[name.size()] == '=')
            value = std::string(arg.substr(name.size() + 1));
    }
    return value;
}

const std::string& Paths::persistentDataFolder() {
    if (!persistentTried_) {
        // Set before the attempt, so a failure is neither retried nor logged again.
        persistentTried_ = true;
        Files::makeFolders(persistent_);
    }
    return persistent_;
}

const std::string& Paths::stateFolder() {
    if (!stateTried_) {
        stateTried_ = true;
        Files::makeFolders(state_);
    }
    return state_;
}

std::string Paths::logFile() { return joined(stateFolder(), "seachase.log"); }

}  // namespace eng
