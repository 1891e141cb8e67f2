// Plays endless frames against the store in the given folder. Every frame stores the same
// number under a group of keys and commits; after each completed transaction the writer thread
// reports that number (8 bytes, native order) on standard output. It runs until killed.

#include <unistd.h>

#include <cstdint>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/store/SqlitePreferences.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: prefs_kill_child <folder>\n");
        return 2;
    }
    eng::Log::get().setEchoToStderr(false);
    eng::SqlitePreferences prefs(argv[1]);
    if (!prefs.persistent()) return 3;
    const std::int64_t first = static_cast<std::int64_t>(prefs.getInt("frame")) + 1;
    // Frame n (counted from 0) commits with serial n + 1.
    prefs.setWrittenListener([first](std::uint64_t serial) {
        std::int64_t value = first + static_cast<std::int64_t>(serial) - 1;
        if (::write(STDOUT_FILENO, &value, sizeof value) != static_cast<ssize_t>(sizeof value)) _exit(4);
    });
    for (std::int64_t value = first;; ++value) {
        auto v = static_cast<std::int32_t>(value);
        prefs.setInt("frame", v);
        prefs.setInt("groupA", v);
        prefs.setFloat("speed", static_cast<float>(v % 1000000));
        prefs.setInt("groupB", v);
        prefs.commit();
    }
}
