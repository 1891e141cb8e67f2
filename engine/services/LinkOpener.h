#pragma once
// Opens web and store links in the system browser.
//
// Only http(s) links and store links of the form "market://details?id=<application id>" are
// opened; a store link opens the store's web page for that id (the configured prefix followed by
// the id), since a desktop has no store app. Anything else is refused with one log line.
// The browser is started through an opener program found on PATH (xdg-open), with the URL as its
// single argument and no shell in between, so no link text is ever interpreted.

#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace eng {

class LinkOpener {
public:
    struct Resolution {
        bool accepted = false;
        std::string browserUrl;  // what the opener gets, when accepted
        std::string reason;      // why it was refused, otherwise
    };

    // storeWebPrefix: e.g. "https://store.example.com/apps/details?id="; empty refuses store links.
    // program: the opener's name, looked up on PATH.
    explicit LinkOpener(std::string storeWebPrefix = {}, std::string program = "xdg-open");
    ~LinkOpener();
    LinkOpener(const LinkOpener&) = delete;
    LinkOpener& operator=(const LinkOpener&) = delete;

    // Letters, digits and underscores in dot-separated segments, each starting with a letter,
    // at least two segments ("com.example.game").
    static bool isValidApplicationId(std::string_view id);
    // What a link opens as, or why it is refused; does not start anything.
    static Resolution resolve(std::string_view link, std::string_view storeWebPrefix);

    // Starts the opener for an accepted link; false (with one log line) when refused or when the
    // opener could not be started.
    bool open(std::string_view link);

    // False: accepted links are only recorded (headless runs must not start a browser).
    void setLaunch(bool on) { launch_ = on; }
    bool launching() const { return launch_; }
    // Browser URLs of the accepted links, oldest first (the last 64).
    const std::vector<std::string>& opened() const { return opened_; }
    void setStoreWebPrefix(std::string prefix) { storePrefix_ = std::move(prefix); }

    // Collects opener processes that have ended; returns how many are still running.
    std::size_t reap();
    // Waits up to timeoutSeconds for every opener process to end; true when none is left.
    bool waitForOpeners(double timeoutSeconds);

private:
    std::string storePrefix_;
    std::string program_;
    bool launch_ = true;
    std::vector<std::string> opened_;
    std::vector<pid_t> children_;
};

}  // namespace eng
