/*
 * Checks how the preferences store starts when its SQLite file or its folder cannot be used as
 * found. Each test prepares a folder, opens SqlitePreferences on it and then compares the values,
 * the log and the files left behind. An unusable file is renamed to a .corrupt- name and a fresh
 * store takes its place, while a folder that cannot be written is left as it was and changes live
 * in memory. Permission checks go through a helper that leaves root first and hands the outcome
 * back as a number.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "StoreTestSupport.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/store/SqlitePreferences.h"

namespace eng::test {
namespace {

using Bytes = std::string;

// Makes a real store file holding the given number of integers and returns its bytes. The inner
// scope destroys the store before the file is read, so the bytes are those of a closed database.
Bytes validDatabase(const TempFolder& scratch, int keys) {
    std::string folder = scratch / "valid";
    {
        SqlitePreferences prefs(folder);
        for (int i = 0; i < keys; ++i) prefs.setInt("key number " + std::to_string(i), i);
    }
    return Files::readText(folder + "/prefs.db").value_or("");
}

// The fixed seed gives the same bytes on every run, so a failure can be repeated. A shorter
// request is a prefix of a longer one.
Bytes randomBytes(std::size_t n) {
    std::mt19937 random(7);
    Bytes out(n, '\0');
    for (char& c : out) c = static_cast<char>(random() & 0xff);
    return out;
}

// The files of a store folder by name.
std::map<std::string, Bytes> filesIn(const std::string& folder) {
    // Sub-folders are left out. A file that cannot be read still appears, under a marker text, so
    // its presence counts when two snapshots are compared.
    std::map<std::string, Bytes> out;
    for (const FolderEntry& e : Files::listFolder(folder))
        if (!e.isFolder) out[e.name] = Files::readText(folder + "/" + e.name).value_or("<unreadable>");
    return out;
}

// The files come from a function so that each case can build them in a scratch folder, apart from
// the folder the store is opened on.
struct DamageCase {
    const char* what;
    std::function<std::map<std::string, Bytes>(const TempFolder& scratch)> files;  // prefs.db and companions
    bool damaged;  // false: SQLite reads it as a good (empty) database
};

TEST(PreferencesDamage, UnusableFileIsMovedAsideAndTheGameStartsWithDefaults) {
    const std::vector<DamageCase> cases = {
        {"garbage bytes", [](const TempFolder&) { return std::map<std::string, Bytes>{{"prefs.db", randomBytes(8192)}}; },
         true},
        {"a text file", [](const TempFolder&) { return std::map<std::string, Bytes>{{"prefs.db", "ToatlEarning=500\n"}}; },
         true},
        {"truncated mid-file",
         [](const TempFolder& s) {
             // Keeps the header but loses later pages, and can end inside a page: a file of 20480
             // bytes is cut to 8192 + 100 = 8292.
             Bytes db = validDatabase(s, 400);
             return std::map<std::string, Bytes>{{"prefs.db", db.substr(0, db.size() * 2 / 5 + 100)}};
         },
         true},
        {"truncated inside the header",
         [](const TempFolder& s) { return std::map<std::string, Bytes>{{"prefs.db", validDatabase(s, 3).substr(0, 60)}}; },
         true},
        {"a page overwritten",
         [](const TempFolder& s) {
             Bytes db = validDatabase(s, 400);
             Bytes noise = randomBytes(4096);
             // With 4096-byte pages this replaces the third one, offsets 8192 to 12287, and leaves
             // the header alone. The 400 keys are there to make the file long enough; replace
             // throws if it ends before offset 8192.
             db.replace(2 * 4096, 4096, noise);
             return std::map<std::string, Bytes>{{"prefs.db", db}};
         },
         true},
        {"garbage with a -wal and -shm",
         [](const TempFolder&) {
             // The companions have to move together with the main file, or the fresh database
             // would start beside a log that belongs to another one.
             return std::map<std::string, Bytes>{
                 {"prefs.db", randomBytes(4096)}, {"prefs.db-wal", randomBytes(5000)}, {"prefs.db-shm", randomBytes(32768)}};
         },
         true},
        {"a database of another layout",
         [](const TempFolder& s) {
             // A sound SQLite file whose prefs table has other columns. An integrity check alone
             // would accept it, yet the store has to treat it as unusable.
             std::string folder = s / "other";
             Files::makeFolders(folder);
             {
                 RawDb raw(folder + "/prefs.db");
                 raw.exec("CREATE TABLE prefs (name TEXT, amount INTEGER); INSERT INTO prefs VALUES ('a', 1)");
             }
             return std::map<std::string, Bytes>{{"prefs.db", Files::readText(folder + "/prefs.db").value_or("")}};
         },
         true},
        {"an empty file", [](const TempFolder&) { return std::map<std::string, Bytes>{{"prefs.db", ""}}; }, false},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder scratch;
        TempFolder tmp;
        const std::map<std::string, Bytes> original = c.files(scratch);
        for (const auto& [name, bytes] : original) ASSERT_TRUE(Files::writeAtomic(tmp / name, bytes));
        const std::string db = tmp / "prefs.db";

        {
            LogCapture log;
            SqlitePreferences prefs(tmp.path());
            EXPECT_TRUE(prefs.persistent());
            EXPECT_FALSE(prefs.hasKey("ToatlEarning"));
            // The files cut from a valid database stored 1 under this key, so 0 shows that the
            // store starts from defaults and does not salvage single values.
            EXPECT_EQ(prefs.getInt("key number 1"), 0);
            prefs.setInt("ToatlEarning", 500);
            EXPECT_TRUE(prefs.flushNow());

            std::vector<LogEntry> lines = log.entries();
            // SQLite takes an empty file as a new database, so nothing is logged. The continue
            // also skips the reopening check at the end of the loop.
            if (!c.damaged) {
                EXPECT_EQ(lines.size(), 0u);
                continue;
            }
            ASSERT_EQ(lines.size(), 1u);
            const std::string& line = lines[0].text;
            // The new name is not known beforehand, so it is found by its prefix. Moved companions
            // share that prefix and are filtered out, which leaves the name theirs are built from.
            std::string aside;
            for (const auto& [name, bytes] : filesIn(tmp.path()))
                if (name.rfind("prefs.db.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos &&
                    name.find("-shm") == std::string::npos)
                    aside = name;
            ASSERT_FALSE(aside.empty()) << line;
            // The space after the path matters: the moved file's path begins with the same text
            // and would otherwise satisfy this search by itself.
            EXPECT_NE(line.find(db + " "), std::string::npos) << line;
            EXPECT_NE(line.find(tmp / aside), std::string::npos) << line;
            // Moved as they were, byte for byte, companions included.
            std::map<std::string, Bytes> now = filesIn(tmp.path());
            for (const auto& [name, bytes] : original) {
                // Whatever follows "prefs.db" is carried over: "prefs.db-wal" is expected at the
                // moved name plus "-wal", and the main file at the moved name itself.
                std::string movedName = aside + name.substr(std::string("prefs.db").size());
                EXPECT_TRUE(now.count(movedName) && now[movedName] == bytes) << movedName;
            }
        }
        LogCapture log;
        SqlitePreferences reopened(tmp.path());
        EXPECT_EQ(reopened.getInt("ToatlEarning"), 500);  // the fresh file works
        EXPECT_EQ(log.entries().size(), 0u);
    }
}

TEST(PreferencesDamage, SecondDamageInTheSameSecondKeepsTheFirstAside) {
    TempFolder tmp;
    Files::writeAtomic(tmp / "prefs.db", "first");
    { SqlitePreferences prefs(tmp.path()); }
    // Damages the fresh store that replaced the first file. If the second move reused the first
    // one's name, the rename would replace it and only one text would be left.
    Files::writeAtomic(tmp / "prefs.db", "second");
    { SqlitePreferences prefs(tmp.path()); }
    std::vector<std::string> kept;
    for (const auto& [name, bytes] : filesIn(tmp.path()))
        if (name.find(".corrupt-") != std::string::npos) kept.push_back(bytes);
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"first", "second"}));
}

// Permissions mean nothing to root, so as root the check runs in a child process that has
// become an ordinary user. Returns 0 when the check passed.
int asOrdinaryUser(const std::function<int()>& check) {
    // Other results are the number of the failed step, 100 when the child could not change user,
    // and -1 when the fork or the wait failed or the child did not exit normally.
    if (::geteuid() != 0) return check();
    // A fork copies unwritten stdio buffers, so they are emptied first to keep the same text from
    // being printed by both processes.
    std::fflush(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) {
        // The group has to change first, because after setuid the process no longer has the right
        // to change it.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) _exit(100);
        // _exit ends the child here, without running exit handlers or the destructors of the
        // test's objects, which still belong to the parent.
        _exit(check());
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// Returns the step number from the enclosing function, since a gtest failure recorded in a forked
// child would not reach the parent. Steps must lie between 1 and 255 to survive as an exit status,
// and 100 is taken by asOrdinaryUser.
#define CHILD_CHECK(step, cond)                                          \
    do {                                                                 \
        if (!(cond)) {                                                   \
            std::fprintf(stderr, "check %d failed: %s\n", step, #cond); \
            return step;                                                 \
        }                                                                \
    } while (0)

TEST(PreferencesDamage, UnwritableFolderKeepsValuesInMemory) {
    struct Case {
        const char* what;
        std::function<std::string(const TempFolder&)> folder;  // prepares and returns the store folder
    };
    const std::vector<Case> cases = {
        {"a file where the folder should be",
         [](const TempFolder& t) {
             Files::writeAtomic(t / "blocked", "a file");
             return t / "blocked/prefs";
         }},
        {"a folder where the file should be",
         [](const TempFolder& t) {
             // The inner folder keeps prefs.db from being an empty directory, which a plain rmdir
             // could clear out of the way.
             Files::makeFolders(t / "store/prefs.db/inside");
             return t / "store";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder tmp;
        std::string folder = c.folder(tmp);
        auto before = filesIn(tmp.path());
        LogCapture log;
        {
            SqlitePreferences prefs(folder);
            EXPECT_FALSE(prefs.persistent());
            prefs.setFloat("speed", 4.5f);
            prefs.commit();
            EXPECT_EQ(prefs.getFloat("speed"), 4.5f);
            EXPECT_FALSE(prefs.flushNow());
        }
        // One entry has to cover the failed open, the commit and the flush; the warning must not
        // repeat with each attempt.
        EXPECT_EQ(log.entries().size(), 1u);
        EXPECT_EQ(log.count("values are kept in memory until the store can be written", true), 1);
        EXPECT_EQ(filesIn(tmp.path()), before);
    }
}

TEST(PreferencesDamage, ReadOnlyFolderStillGivesTheStoredValues) {
    TempFolder tmp;
    const std::string folder = tmp / "ro";
    {
        SqlitePreferences prefs(folder);
        prefs.setInt("UnlockedLevels", 6);
        prefs.setFloat("speed", 12.5f);
    }
    auto before = filesIn(folder);
    ::chmod(tmp.path().c_str(), 0755);
    ::chmod(folder.c_str(), 0555);
    // The folder is now 0555, so its files can be read but none can be created or renamed in it.
    // The parent is 0755 so that the other user can reach it.
    int result = asOrdinaryUser([&] {
        LogCapture log;
        {
            SqlitePreferences prefs(folder);
            CHILD_CHECK(1, !prefs.persistent());
            CHILD_CHECK(2, prefs.getInt("UnlockedLevels") == 6);
            CHILD_CHECK(3, prefs.getFloat("speed") == 12.5f);
            // The new value hides the stored 6 for this object only; the snapshot comparison at
            // the end shows that the file kept its bytes.
            prefs.setInt("UnlockedLevels", 7);
            prefs.commit();
            CHILD_CHECK(4, prefs.getInt("UnlockedLevels") == 7);
        }
        // Counted after the inner scope, so that anything logged while the store is destroyed is
        // included.
        CHILD_CHECK(5, log.entries().size() == 1);
        CHILD_CHECK(6, log.count("cannot write", true) == 1);
        return 0;
    });
    ::chmod(folder.c_str(), 0755);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(filesIn(folder), before);  // nothing moved, nothing added
}

TEST(PreferencesDamage, FileWeMayNotReadIsMovedAside) {
    TempFolder tmp;
    const std::string folder = tmp / "locked";
    {
        SqlitePreferences prefs(folder);
        prefs.setInt("ToatlEarning", 900);
    }
    ::chmod(tmp.path().c_str(), 0755);
    ::chmod(folder.c_str(), 0777);
    ::chmod((folder + "/prefs.db").c_str(), 0);
    // Renaming needs write permission on the folder, not on the file. With the folder at 0777 and
    // the file at 0, the store cannot read the 900 but can still move it aside and start afresh.
    int result = asOrdinaryUser([&] {
        LogCapture log;
        SqlitePreferences prefs(folder);
        CHILD_CHECK(1, prefs.persistent());
        CHILD_CHECK(2, prefs.getInt("ToatlEarning") == 0);
        CHILD_CHECK(3, log.count("is unusable (no permission to read it)", true) == 1);
        bool moved = false;
        for (const FolderEntry& e : Files::listFolder(folder)) moved = moved || e.name.rfind("prefs.db.corrupt-", 0) == 0;
        CHILD_CHECK(4, moved);
        return 0;
    });
    EXPECT_EQ(result, 0);
}

TEST(PreferencesDamage, SpecialFilesAreMovedAsideWithoutBeingOpened) {
    // A FIFO opened for reading waits for a writer for ever; the store must start at once.
    for (const char* name : {"prefs.db", "prefs.db-wal", "prefs.db-shm"}) {
        TempFolder tmp;
        const std::string folder = tmp / "store";
        {
            SqlitePreferences prefs(folder);
            prefs.setInt("ToatlEarning", 900);
        }
        // Clears the name for mkfifo, which fails if it exists. The unlink result is ignored
        // because a closed store may have left no -wal or -shm.
        const std::string special = folder + "/" + name;
        ::unlink(special.c_str());
        ASSERT_EQ(::mkfifo(special.c_str(), 0600), 0) << name;
        LogCapture log;
        SqlitePreferences prefs(folder);
        EXPECT_TRUE(prefs.persistent()) << name;
        EXPECT_EQ(log.count("is not a regular file", true), 1) << name;
        prefs.setInt("ToatlEarning", 5);
        EXPECT_TRUE(prefs.flushNow()) << name;
        struct stat st {};
        // stat learns the type without opening the file, so a FIFO still in place would fail the
        // check and not hang it.
        ASSERT_EQ(::stat((folder + "/prefs.db").c_str(), &st), 0) << name;
        EXPECT_TRUE(S_ISREG(st.st_mode)) << name << ": a fresh store in its place";
    }
}

}  // namespace
}  // namespace eng::test
