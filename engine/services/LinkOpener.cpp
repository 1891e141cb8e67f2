/*
 * Turns a link into a browser URL, starts the opener program for it and keeps track of the
 * processes started. open() first asks resolve(), which decides without side effects, then spawns
 * a child and records the URL. reap() polls the children without blocking; open(),
 * waitForOpeners() and the destructor all call it, so that ended children do not pile up as
 * zombies.
 */
#include "engine/services/LinkOpener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"

extern char** environ;

namespace eng {

namespace {

constexpr std::size_t kMaxLinkLength = 2048;
constexpr std::size_t kMaxApplicationIdLength = 255;
constexpr std::size_t kHistory = 64;
constexpr std::string_view kStorePrefix = "market://details?id=";

// A link as it may appear in a log line: printable, and short.
std::string printable(std::string_view text) {
    std::string out;
    for (char c : text.substr(0, 200)) out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
    if (text.size() > 200) out += "...";
    return out;
}

}  // namespace

LinkOpener::LinkOpener(std::string storeWebPrefix, std::string program)
    : storePrefix_(std::move(storeWebPrefix)), program_(std::move(program)) {}

LinkOpener::~LinkOpener() { reap(); }

bool LinkOpener::isValidApplicationId(std::string_view id) {
    if (id.empty() || id.size() > kMaxApplicationIdLength) return false;
    int segments = 0;
    std::size_t start = 0;
    // One pass per segment. After a trailing dot start equals the size, which gives an empty
    // segment and a refusal. "com.example.game" counts three segments, "game" only one, which is
    // too few.
    while (start <= id.size()) {
        std::size_t dot = id.find('.', start);
        std::string_view seg = id.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        if (seg.empty() || !std::isalpha(static_cast<unsigned char>(seg.front()))) return false;
        for (char c : seg)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
        ++segments;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return segments >= 2;
}

LinkOpener::Resolution LinkOpener::resolve(std::string_view link, std::string_view storeWebPrefix) {
    Resolution r;
    if (link.size() > kMaxLinkLength) {
        r.reason = "too long";
        return r;
    }
    if (link.substr(0, kStorePrefix.size()) == kStorePrefix) {
        std::string_view id = link.substr(kStorePrefix.size());
        if (!isValidApplicationId(id)) {
            r.reason = "not a valid application id";
            return r;
        }
        if (!isWebUrl(storeWebPrefix)) {
            r.reason = "no store web page is configured";
            return r;
        }
        r.accepted = true;
        r.browserUrl = std::string(storeWebPrefix) + std::string(id);
        return r;
    }
    if (isWebUrl(link)) {
        r.accepted = true;
        r.browserUrl = std::string(link);
        return r;
    }
    r.reason = "only http, https and store links are opened";
    return r;
}

bool LinkOpener::open(std::string_view link) {
    reap();
    Resolution r = resolve(link, storePrefix_);
    if (!r.accepted) {
        logWarning("LinkOpener: refused link \"" + printable(link) + "\": " + r.reason);
        return false;
    }
    if (launch_) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The opener gets no input of ours.
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        // argv wants writable characters, so both texts are copied into locals that outlive the
        // spawn call.
        std::string program = program_;
        std::string url = r.browserUrl;
        char* argv[] = {program.data(), url.data(), nullptr};
        pid_t pid = 0;
        int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        // posix_spawnp returns the error number itself, so strerror gets rc and not errno.
        if (rc != 0) {
            logWarning("LinkOpener: could not start " + program_ + ": " + std::strerror(rc));
            return false;
        }
        children_.push_back(pid);
    }
    // A failed start has returned before this point and leaves no entry. The 65th URL pushes out
    // the oldest.
    opened_.push_back(r.browserUrl);
    if (opened_.size() > kHistory) opened_.erase(opened_.begin());
    return true;
}

std::size_t LinkOpener::reap() {
    std::erase_if(children_, [](pid_t pid) {
        int status = 0;
        pid_t got = waitpid(pid, &status, WNOHANG);
        // A child that still runs gives 0 and stays listed. ECHILD means there is no such child
        // left to wait for; keeping it would make waitForOpeners() run into its timeout.
        return got == pid || (got < 0 && errno == ECHILD);
    });
    return children_.size();
}

bool LinkOpener::waitForOpeners(double timeoutSeconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    // Children are polled before the deadline is looked at, so a timeout of 0 still checks once.
    while (reap() > 0) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace eng
