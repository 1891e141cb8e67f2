#pragma once
// The headless runner's script interpreter: one command per line, run against an engine at a fixed
// frame time. The language is described in docs/runner.md; --help prints the command table.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace eng {
class Engine;
}

namespace app {

struct RunnerOptions {
    float frameTime = 1.0f / 60.0f;  // seconds per frame, fixed; see validFrameTime()
    bool echo = true;                // print each command as it runs
    int hashEvery = 0;               // print the state digest every this many frames; 0: never
};

// Frame times the runner accepts: above 0 and at most kMaxFrameTime seconds.
constexpr float kMaxFrameTime = 1.0f;
bool validFrameTime(float seconds);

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
    std::int64_t framesRun() const { return frames_; }

    // The command table: every command and check with its arguments and one line on what it does,
    // the subsystems' commands (engine/core/ScriptCommands.h) included.
    static void printCommands(std::ostream& out);

private:
    using Words = std::vector<std::string>;
    // A row of the table: the first word (for checks, the word after "expect"), its arguments, a
    // line of help and the member that runs it with the line's words.
    struct Command {
        const char* name;
        const char* args;
        const char* summary;
        bool (ScriptRunner::*run)(const Words& w);
    };
    static const std::vector<Command>& commands();
    static const std::vector<Command>& checks();

    bool step(std::int64_t frames);
    bool fail(const std::string& why);
    // Seconds as a frame count at the frame time; fails (naming the argument) when s is not a
    // finite number from 0 up or comes to more frames than a run may have.
    bool framesFor(const std::string& s, std::int64_t& frames);
    bool pointerCommand(const Words& w, bool down, bool over);
    bool runSubsystem(const std::string& name, const Words& args, bool isCheck);

    bool doLoad(const Words& w);
    bool doFrames(const Words& w);
    bool doSeconds(const Words& w);
    bool doUntil(const Words& w);
    bool doPress(const Words& w);
    bool doHold(const Words& w);
    bool doRelease(const Words& w);
    bool doReleaseOff(const Words& w);
    bool doCall(const Words& w);
    bool doKey(const Words& w);
    bool doPad(const Words& w);
    bool doPointer(const Words& w);
    bool doMouse(const Words& w);
    bool doTouch(const Words& w);
    bool doScreen(const Words& w);
    bool doPlatform(const Words& w);
    bool doTimescale(const Words& w);
    bool doSet(const Words& w);
    bool doExpect(const Words& w);
    bool doPrint(const Words& w);
    bool doHash(const Words& w);

    bool checkScene(const Words& w);
    bool checkActive(const Words& w);
    bool checkExists(const Words& w);
    bool checkText(const Words& w);
    bool checkInteractable(const Words& w);
    bool checkField(const Words& w);
    bool checkState(const Words& w);
    bool checkInt(const Words& w);
    bool checkFloat(const Words& w);
    bool checkLog(const Words& w);
    bool checkPosition(const Words& w);
    bool checkRotation(const Words& w);
    bool checkVelocity(const Words& w);
    bool checkTimescale(const Words& w);
    bool checkEnabled(const Words& w);
    bool checkClip(const Words& w);

    eng::Engine& engine_;
    std::ostream& out_;
    RunnerOptions options_;
    std::string error_;
    int passed_ = 0;
    std::int64_t frames_ = 0;
    size_t logMark_ = 0;  // log lines before this index were printed already
};

// Splits a line into words; double quotes group words ("two words"), a # outside quotes starts a
// comment.
std::vector<std::string> splitWords(const std::string& line);

}  // namespace app
