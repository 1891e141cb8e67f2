#pragma once
// One HTTP(S) GET, run by the NetSystem across frames. A staged routine waits for it:
//
//   auto req = net.get(url);
//   co_await req->untilDone();
//   if (req->error().empty()) use(req->text());
//
// The request holds its results once done(): an error text (empty on success), the HTTP status
// and the body, as text or as bytes. A status of 400 or more is an error too; its body is kept.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Routine.h"

namespace eng {

struct WebRequestOptions {
    std::size_t maxBodyBytes = 16u << 20;  // bytes, > 0; a longer body aborts the transfer
    int maxRedirects = 5;                  // 0..20; redirects only to http(s), https stays https
    double connectTimeoutSeconds = 15;     // seconds, > 0
    long lowSpeedBytesPerSecond = 64;      // bytes/s; slower than this for lowSpeedSeconds aborts
    long lowSpeedSeconds = 30;             // seconds, >= 1
    double totalTimeoutSeconds = 0;        // seconds; 0 = no limit beyond the two above
};

class WebRequest : public std::enable_shared_from_this<WebRequest> {
public:
    explicit WebRequest(std::string url) : url_(std::move(url)) {}

    const std::string& url() const { return url_; }
    bool done() const { return done_; }
    // Empty while running and on success; a one-line reason otherwise.
    const std::string& error() const { return error_; }
    bool succeeded() const { return done_ && error_.empty(); }
    // HTTP status of the last response (after redirects); 0 when none arrived.
    long status() const { return status_; }
    // The body received (complete only when succeeded()).
    const std::string& text() const { return body_; }
    std::span<const std::uint8_t> bytes() const {
        return {reinterpret_cast<const std::uint8_t*>(body_.data()), body_.size()};
    }

    // A wait for a staged routine; keeps the request alive while waiting.
    WaitUntil untilDone() {
        auto self = shared_from_this();
        return WaitUntil{[self] { return self->done(); }};
    }
    // Stops the transfer at the next pump; the request then ends with the error "cancelled".
    void cancel() { cancelRequested_ = true; }
    bool cancelRequested() const { return cancelRequested_; }

private:
    // The network system fills the request while it runs.
    friend class NetSystem;
    friend struct WebRequestFiller;
    std::string& bodyBuffer() { return body_; }
    void finish(long status, std::string error) {
        status_ = status;
        error_ = std::move(error);
        done_ = true;
    }

    std::string url_;
    std::string body_;
    std::string error_;
    long status_ = 0;
    bool done_ = false;
    bool cancelRequested_ = false;
};

// True for an absolute http:// or https:// URL with a host and no spaces or control characters.
bool isWebUrl(std::string_view url);
// True when the scheme is https (case-insensitive).
bool isHttpsUrl(std::string_view url);

}  // namespace eng
