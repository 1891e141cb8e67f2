/*
 * Checks URL text without resolving or fetching anything. isWebUrl() works inwards from the scheme
 * to the authority, then to host and port, and the first failed check returns false. Path, query
 * and fragment are checked only for spaces and control characters.
 */
#include "engine/net/WebRequest.h"

#include <cctype>

namespace eng {

namespace {

// Only s is lowered, so prefix must be given in lower case.
bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

bool isHttpsUrl(std::string_view url) { return startsWithNoCase(url, "https://"); }

bool isWebUrl(std::string_view url) {
    std::size_t rest = 0;
    if (startsWithNoCase(url, "http://")) rest = 7;
    else if (startsWithNoCase(url, "https://")) rest = 8;
    else return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    std::string_view after = url.substr(rest);
    std::size_t end = after.find_first_of("/?#");
    std::string_view authority = after.substr(0, end);
    // Credentials in the authority are refused: they would end up in logs.
    if (authority.find('@') != std::string_view::npos) return false;
    std::string_view host = authority;
    std::string_view port;
    bool hasPort = false;
    // A bracketed host contains colons itself, so the port is looked for after the bracket:
    // "[::1]:80" gives host "::1" and port "80", while "[]" and "[::1]x" are refused.
    if (!host.empty() && host.front() == '[') {
        std::size_t close = host.find(']');
        if (close == std::string_view::npos || close == 1) return false;
        std::string_view tail = host.substr(close + 1);
        if (!tail.empty()) {
            if (tail.front() != ':') return false;
            port = tail.substr(1);
            hasPort = true;
        }
        host = host.substr(1, close - 1);
    } else if (std::size_t colon = host.find(':'); colon != std::string_view::npos) {
        port = host.substr(colon + 1);
        hasPort = true;
        host = host.substr(0, colon);
    }
    if (host.empty()) return false;
    if (hasPort) {
        if (port.empty() || port.size() > 5) return false;
        for (char c : port)
            if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

}  // namespace eng
