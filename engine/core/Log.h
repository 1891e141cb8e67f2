#pragma once
// The engine log: one line per message, to stderr, to a file in the state folder, and to any
// capture a test or the headless runner installs. Messages keep their text exactly as written so
// that checks can compare whole lines.

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel : std::uint8_t { Debug, Info, Warning, Error };

const char* logLevelName(LogLevel level);

struct LogEntry {
    LogLevel level = LogLevel::Info;
    std::string text;  // the message without prefix or newline
};

class Log {
public:
    using Sink = std::function<void(const LogEntry&)>;

    static Log& get();

    void write(LogLevel level, std::string_view text);

    // Lines below this level are dropped everywhere (default Debug: nothing dropped).
    void setMinimumLevel(LogLevel level) { minimum_ = level; }
    // Echo to stderr (default on; the runner and tests may turn it off to keep output short).
    void setEchoToStderr(bool on) { echo_ = on; }
    // Append every line to this file as well; an empty path closes it.
    bool openFile(const std::string& path);

    // Capture keeps every entry in memory until cleared; used by tests and the headless runner.
    void startCapture();
    void stopCapture();
    void clearCapture();
    std::vector<LogEntry> captured() const;

    // Extra sinks, e.g. an on-screen console. Returns an id for removeSink.
    int addSink(Sink sink);
    void removeSink(int id);

private:
    Log() = default;
    mutable std::mutex mutex_;
    LogLevel minimum_ = LogLevel::Debug;
    bool echo_ = true;
    bool capturing_ = false;
    std::vector<LogEntry> captured_;
    std::vector<std::pair<int, Sink>> sinks_;
    int nextSinkId_ = 1;
    std::FILE* file_ = nullptr;
};

void logDebug(std::string_view text);
void logInfo(std::string_view text);
void logWarning(std::string_view text);
void logError(std::string_view text);

// Capture for the lifetime of a scope (tests).
class LogCapture {
public:
    LogCapture() { Log::get().clearCapture(); Log::get().startCapture(); }
    ~LogCapture() { Log::get().stopCapture(); Log::get().clearCapture(); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    std::vector<LogEntry> entries() const { return Log::get().captured(); }
    // Number of lines equal to text, or containing it when contains is true.
    int count(std::string_view text, bool contains = false) const;
};

}  // namespace eng
