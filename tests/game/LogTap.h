#pragma once
// Collects the log lines written while it lives, as plain text (tests may clear or walk them).

#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace game::test {

class LogTap {
public:
    LogTap() {
        id_ = eng::Log::get().addSink([this](const eng::LogEntry& e) { lines.push_back(e.text); });
    }
    ~LogTap() { eng::Log::get().removeSink(id_); }
    LogTap(const LogTap&) = delete;
    LogTap& operator=(const LogTap&) = delete;
    // Lines equal to line.
    int count(const std::string& line) const {
        int n = 0;
        for (const auto& l : lines) n += l == line;
        return n;
    }
    // Lines that contain part.
    int containing(const std::string& part) const {
        int n = 0;
        for (const auto& l : lines) n += l.find(part) != std::string::npos;
        return n;
    }
    std::vector<std::string> lines;

private:
    int id_ = 0;
};

}  // namespace game::test
