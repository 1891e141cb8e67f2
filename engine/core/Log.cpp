/*
 * Sends each message to stderr, an optional file, an in-memory capture and any added sinks. write
 * drops messages below the minimum level, flattens the rest to one line, and serves the built-in
 * outputs under the mutex. Sinks run last, from a copy and with the mutex free. The capture and
 * sink calls take the same mutex, and LogCapture reads its entries through them.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace eng {

const char* logLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

Log& Log::get() {
    static Log instance;
    return instance;
}

void Log::write(LogLevel level, std::string_view text) {
    if (level < minimum_) return;
    // A message is one line: embedded newlines would break line-based checks.
    std::string line(text);
    for (char& c : line)
        if (c == '\n' || c == '\r') c = ' ';
    LogEntry entry{level, line};
    // The mutex is not recursive, so a sink that logs or removes itself would deadlock if called
    // under the lock. A sink removed meanwhile may still get this one entry from the copy.
    std::vector<Sink> sinks;
    {
        std::lock_guard lock(mutex_);
        if (echo_) std::fprintf(stderr, "[%s] %s\n", logLevelName(level), line.c_str());
        if (file_) {
            std::fprintf(file_, "[%s] %s\n", logLevelName(level), line.c_str());
            // Flushing per line hands it to the system at once, so it is not lost in the buffer if
            // the program crashes.
            std::fflush(file_);
        }
        if (capturing_) captured_.push_back(entry);
        for (auto& [id, sink] : sinks_) sinks.push_back(sink);
    }
    for (auto& sink : sinks) sink(entry);
}

bool Log::openFile(const std::string& path) {
    std::lock_guard lock(mutex_);
    // The old file closes first, so when the new one cannot be opened no file is in use.
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
    if (path.empty()) return true;
    file_ = std::fopen(path.c_str(), "a");
    return file_ != nullptr;
}

void Log::startCapture() {
    std::lock_guard lock(mutex_);
    capturing_ = true;
}

void Log::stopCapture() {
    std::lock_guard lock(mutex_);
    capturing_ = false;
}

void Log::clearCapture() {
    std::lock_guard lock(mutex_);
    captured_.clear();
}

std::vector<LogEntry> Log::captured() const {
    std::lock_guard lock(mutex_);
    return captured_;
}

int Log::addSink(Sink sink) {
    std::lock_guard lock(mutex_);
    // Ids count up and are not reused, so a stale id cannot remove a later sink.
    int id = nextSinkId_++;
    sinks_.emplace_back(id, std::move(sink));
    return id;
}

void Log::removeSink(int id) {
    std::lock_guard lock(mutex_);
    std::erase_if(sinks_, [id](const auto& s) { return s.first == id; });
}

void logDebug(std::string_view text) { Log::get().write(LogLevel::Debug, text); }
void logInfo(std::string_view text) { Log::get().write(LogLevel::Info, text); }
void logWarning(std::string_view text) { Log::get().write(LogLevel::Warning, text); }
void logError(std::string_view text) { Log::get().write(LogLevel::Error, text); }

int LogCapture::count(std::string_view text, bool contains) const {
    int n = 0;
    for (const auto& e : entries())
        if (contains ? e.text.find(text) != std::string::npos : e.text == text) ++n;
    return n;
}

}  // namespace eng
