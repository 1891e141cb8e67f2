#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "StoreTestSupport.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/store/SqlitePreferences.h"
#include "tests/support/ChildProgram.h"

extern char** environ;

namespace eng::test {
namespace {

struct Round {
    bool started = false;
    bool execFailed = false;  // spawned, but the child exited 127 without running the program
    std::int64_t lastReported = -1;  // newest value the child saw stored; -1: none
};

// Starts the child on the folder and kills it `delay` after its start, or after its first
// report when `afterFirstReport`; returns what it reported.
Round killChild(const std::string& folder, std::chrono::microseconds delay, bool afterFirstReport) {
    Round round;
    int fds[2];
    if (::pipe(fds) != 0) return round;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    std::vector<std::string> words = buildProgram(PREFS_KILL_CHILD, {folder});
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (rc != 0) {
        ::close(fds[0]);
        return round;
    }
    round.started = true;
    if (afterFirstReport) {
        pollfd p{fds[0], POLLIN, 0};
        ::poll(&p, 1, 5000);
    }
    std::this_thread::sleep_for(delay);
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    round.execFailed = WIFEXITED(status) && WEXITSTATUS(status) == kExecFailedStatus;
    // Everything the child wrote before it died is still in the pipe.
    std::int64_t value = 0;
    std::size_t have = 0;
    for (;;) {
        ssize_t n = ::read(fds[0], reinterpret_cast<char*>(&value) + have, sizeof value - have);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        have += static_cast<std::size_t>(n);
        if (have == sizeof value) {
            round.lastReported = std::max(round.lastReported, value);
            have = 0;
        }
    }
    ::close(fds[0]);
    return round;
}

TEST(PreferencesDurability, KilledProcessKeepsEveryCompletedCommit) {
    TempFolder tmp;
    const std::string folder = tmp / "prefs";
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayUs(0, 20000);
    constexpr int kRounds = 30;

    std::int64_t floor = 0;
    int roundsWithReports = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round) + ", seed " + std::to_string(seed));
        // Mostly mid-run kills; every fifth may land while the child is still opening the file.
        bool midRun = round % 5 != 4;
        Round r = killChild(folder, std::chrono::microseconds(delayUs(random)), midRun);
        ASSERT_TRUE(r.started) << "could not start " << buildProgramCommand(PREFS_KILL_CHILD);
        ASSERT_FALSE(r.execFailed && r.lastReported < 0)
            << buildProgramCommand(PREFS_KILL_CHILD) << " never ran: its child exited with status 127. "
            << hiddenSpawnFailure();
        if (r.lastReported >= 0) ++roundsWithReports;
        floor = std::max(floor, r.lastReported);

        {
            RawDb raw(tmp / "prefs/prefs.db");
            ASSERT_TRUE(raw.ok());
            EXPECT_EQ(raw.text("PRAGMA integrity_check"), "ok");
        }
        LogCapture log;
        SqlitePreferences prefs(folder);
        ASSERT_TRUE(prefs.persistent());
        std::int64_t frame = prefs.getInt("frame");
        EXPECT_GE(frame, floor) << "a completed commit was lost";
        // The group was written in one frame, so one transaction holds all of it.
        EXPECT_EQ(prefs.getInt("groupA"), frame);
        EXPECT_EQ(prefs.getInt("groupB"), frame);
        EXPECT_EQ(prefs.getFloat("speed"), static_cast<float>(frame % 1000000));
        EXPECT_EQ(log.count("is unusable", true), 0);
        floor = frame;
    }
    for (const FolderEntry& e : Files::listFolder(folder))
        EXPECT_EQ(e.name.find(".corrupt-"), std::string::npos) << e.name;
    // Without reports the checks above prove little: the mid-run kills must follow some.
    EXPECT_GE(roundsWithReports, kRounds * 2 / 3);
}

}  // namespace
}  // namespace eng::test
