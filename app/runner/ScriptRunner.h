#pragma once
// The headless runner's script interpreter: one command per line, run against an engine at a fixed
// frame time. The language is described in docs/runner.md.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace eng {
class Engine;
}

namespace app {

struct RunnerOptions {
    float frameTime = 1.0f / 60.0f;  // seconds per frame, fixed
    bool echo = true;                // print each command as it runs
};

class ScriptRunner {
public:
    ScriptRunner(eng::Engine& engine, std::ostream& out, RunnerOptions options = {});

    // Runs a whole script; stops at the first failed check or bad line. True when all passed.
    bool runFile(const std::string& path);
    bool runText(const std::string& text, const std::string& name = "script");
    // One line; false when it failed (the reason is in lastError()).
    bool runLine(const std::string& line);

    const std::string& lastError() const { return error_; }
    int checksPassed() const { return passed_; }
    int framesRun() const { return frames_; }

private:
    bool step(int frames);
    bool fail(const std::string& why);
    bool pointerCommand(const std::vector<std::string>& w, bool down, bool over);
    bool doSet(const std::vector<std::string>& w);
    bool doExpect(const std::vector<std::string>& w);
    bool doPrint(const std::vector<std::string>& w);

    eng::Engine& engine_;
    std::ostream& out_;
    RunnerOptions options_;
    std::string error_;
    int passed_ = 0;
    int frames_ = 0;
    size_t logMark_ = 0;  // log lines before this index were printed already
};

// Splits a line into words; double quotes group words ("two words"), a # outside quotes starts a
// comment.
std::vector<std::string> splitWords(const std::string& line);

}  // namespace app
