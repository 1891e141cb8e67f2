/*
 * Checks where the game keeps its data: how Paths picks the persistent and state folders from a
 * PathInputs value, how it parses the command line option, and how it collects the same inputs
 * from the process environment. The first two tests work on plain values, so they touch neither
 * the environment nor the disk layout. The environment test changes real variables through a
 * scoped guard, and the last test works inside a temporary folder because it creates folders.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"

namespace eng::test {
namespace {

struct FolderRule {
    const char* what;
    // Filled by position in the table below: command line folder, SEA_DATA_DIR, XDG data, XDG
    // state, home, working folder. An empty string stands for a value that is not set.
    PathInputs in;
    const char* persistent;
    const char* state;
};

TEST(Paths, FolderRules) {
    // An override is used as it stands, while XDG and home folders get "seachase" appended. For
    // example, "mine/../data" with working folder "/w" becomes "/w/mine/../data", which normalises
    // to "/w/data", and the state folder is then "/w/data/state".
    const std::vector<FolderRule> rules = {
        {"nothing set: home fallbacks", {"", "", "", "", "/home/ann", "/w"},
         "/home/ann/.local/share/seachase", "/home/ann/.local/state/seachase"},
        {"absolute XDG values", {"", "", "/xdg/data", "/xdg/state", "/home/ann", "/w"},
         "/xdg/data/seachase", "/xdg/state/seachase"},
        {"relative XDG values are ignored", {"", "", "rel/data", "./state", "/home/ann", "/w"},
         "/home/ann/.local/share/seachase", "/home/ann/.local/state/seachase"},
        {"trailing slash and dot segments", {"", "", "/xdg//data/", "/xdg/a/../state", "/home/ann", "/w"},
         "/xdg/data/seachase", "/xdg/state/seachase"},
        {"SEA_DATA_DIR beats XDG, logs go inside it", {"", "/run/sea", "/xdg/data", "/xdg/state", "/home/ann", "/w"},
         "/run/sea", "/run/sea/state"},
        {"--data-dir beats SEA_DATA_DIR", {"/opt/dd", "/run/sea", "/xdg/data", "", "/home/ann", "/w"},
         "/opt/dd", "/opt/dd/state"},
        {"relative override from the working folder", {"mine/../data", "", "/xdg/data", "", "/home/ann", "/w"},
         "/w/data", "/w/data/state"},
        {"relative SEA_DATA_DIR from the working folder", {"", "sea", "", "", "/home/ann", "/w"},
         "/w/sea", "/w/sea/state"},
        {"no usable home", {"", "", "", "", "", "/w"},
         "/tmp/.local/share/seachase", "/tmp/.local/state/seachase"},
        {"relative home is no home", {"", "", "", "", "ann", "/w"},
         "/tmp/.local/share/seachase", "/tmp/.local/state/seachase"},
    };
    for (const FolderRule& r : rules) {
        Paths paths("assets", r.in);
        EXPECT_EQ(paths.persistentDataPath(), r.persistent) << r.what;
        EXPECT_EQ(paths.statePath(), r.state) << r.what;
    }
}

TEST(Paths, DataDirOptionForms) {
    struct Row {
        std::vector<const char*> argv;
        const char* expected;
    };
    const std::vector<Row> rows = {
        {{"game"}, ""},
        {{"game", "--data-dir", "/a"}, "/a"},
        {{"game", "--data-dir=/b", "--seed", "3"}, "/b"},
        {{"game", "--data-dir"}, ""},  // no value follows
        {{"game", "--data-directory=/c"}, ""},  // another option
        {{"game", "--data-dir", "/a", "--data-dir=/d"}, "/d"},  // the last one wins
    };
    for (const Row& r : rows) {
        // These vectors have no null entry after the last argument, unlike a real argv, so the
        // parser must stop at the count it is given.
        EXPECT_EQ(Paths::dataDirOption(static_cast<int>(r.argv.size()), r.argv.data()), r.expected)
            << (r.argv.size() > 1 ? r.argv[1] : "(none)");
    }
}

// Saves one environment variable and puts it back afterwards.
class EnvVar {
public:
    EnvVar(const char* name, const char* value) : name_(name) {
        // Copied into a string before the variable changes, because setenv and unsetenv may
        // invalidate the pointer that getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    // An empty optional means the variable did not exist, which differs from existing with an
    // empty value, so it is removed again instead of being set to "".
    ~EnvVar() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }
    // A copy would restore the variable a second time, possibly over a newer value.
    EnvVar(const EnvVar&) = delete;
    EnvVar& operator=(const EnvVar&) = delete;

private:
    // Just the pointer is kept, so the name must outlive the guard; string literals do.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(Paths, ReadsTheProcessEnvironment) {
    EnvVar sea("SEA_DATA_DIR", nullptr);
    EnvVar data("XDG_DATA_HOME", "relative/ignored");
    EnvVar state("XDG_STATE_HOME", "/xdg/state");
    EnvVar home("HOME", "/home/bo");
    Paths plain("assets", Paths::environment());
    EXPECT_EQ(plain.persistentDataPath(), "/home/bo/.local/share/seachase");
    EXPECT_EQ(plain.statePath(), "/xdg/state/seachase");

    // This guard saves "not set", the state the first one left. Locals are destroyed in reverse
    // order, so it undoes its change before the first guard restores the real value.
    EnvVar sea2("SEA_DATA_DIR", "/from/env");
    EXPECT_EQ(Paths("assets", Paths::environment()).persistentDataPath(), "/from/env");
    EXPECT_EQ(Paths("assets", Paths::environment("/from/option")).persistentDataPath(), "/from/option");
}

TEST(Paths, FoldersAreCreatedWhenFirstAsked) {
    TempFolder tmp;
    PathInputs in;
    in.dataDirOption = tmp / "deep/data";
    Paths paths("assets", in);
    // Asking for a path must leave the disk alone; asking for the folder creates it, missing
    // parents included. The state folder is checked before logFile(), since that call creates it.
    EXPECT_FALSE(Files::exists(paths.persistentDataPath()));
    EXPECT_TRUE(Files::isFolder(paths.persistentDataFolder()));
    EXPECT_FALSE(Files::exists(paths.statePath()));
    EXPECT_EQ(paths.logFile(), tmp / "deep/data/state/seachase.log");
    EXPECT_TRUE(Files::isFolder(paths.statePath()));
}

}  // namespace
}  // namespace eng::test
