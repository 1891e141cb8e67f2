#pragma once
// Starting programs from a test.
//
// A cross build's tests run under a user-mode emulator (qemu-user). There a program of the
// build can be started only through the emulator, unless the kernel hands foreign programs to
// it by itself (binfmt_misc); and posix_spawn, whose child shares the parent's memory to report
// a failed exec, runs as a plain fork, so a program that could not be started looks started and
// its child just exits with 127. These helpers say so plainly instead of letting a test fail for
// reasons it does not name.

#include <spawn.h>
#include <sys/wait.h>

#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace eng::test {

// Exit status of a child whose exec failed after posix_spawn had already returned.
constexpr int kExecFailedStatus = 127;

// What runs the build's own programs on this machine: the emulator and its arguments when the
// build is for another architecture, nothing otherwise.
inline std::vector<std::string> emulator() {
    std::vector<std::string> words;
#ifdef SEA_TEST_EMULATOR
    std::istringstream in(SEA_TEST_EMULATOR);
    for (std::string w; in >> w;) words.push_back(w);
#endif
    return words;
}

// The argument list that starts `program` of this build with `args` (through the emulator when
// there is one).
inline std::vector<std::string> buildProgram(const std::string& program, const std::vector<std::string>& args = {}) {
    std::vector<std::string> argv = emulator();
    argv.push_back(program);
    argv.insert(argv.end(), args.begin(), args.end());
    return argv;
}

// The same as one shell word list, for std::system.
inline std::string buildProgramCommand(const std::string& program) {
    std::string out;
    for (const std::string& w : buildProgram(program)) out += (out.empty() ? "" : " ") + w;
    return out;
}

// Empty where posix_spawn reports a program that cannot be started; otherwise why it does not.
inline std::string hiddenSpawnFailure() {
    std::string missing = "sea-chase-test-no-such-program";
    char* argv[] = {missing.data(), nullptr};
    pid_t pid = -1;
    if (posix_spawnp(&pid, missing.c_str(), nullptr, nullptr, argv, environ) != 0) return {};
    int status = 0;
    waitpid(pid, &status, 0);
    return "posix_spawn started \"" + missing +
           "\", which does not exist, and its child exited with status " +
           std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) +
           ": a failed exec is not reported here, as under a user-mode emulator such as qemu-user";
}

}  // namespace eng::test
