#pragma once
// The network system: reachability and web requests. It advances every running request once per
// frame (frameStart) through libcurl's multi interface and never blocks the frame.
//
// A request whose URL is not http(s) fails at once. While reachability is overridden to "not
// reachable" (tests, headless runner), new requests fail at once as they would on a phone in
// airplane mode. A URL prefix can be served from a local folder, so that headless runs and tests
// download data without a server; such requests complete at the next pump.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/net/Reachability.h"
#include "engine/net/WebRequest.h"

namespace eng {

class NetSystem : public EngineSystem {
public:
    NetSystem();
    ~NetSystem() override;
    NetSystem(const NetSystem&) = delete;
    NetSystem& operator=(const NetSystem&) = delete;

    // Starts a GET; the request runs from the next pump on.
    std::shared_ptr<WebRequest> get(const std::string& url, const WebRequestOptions& options = {});

    // Advances every running request without waiting; finished ones get their results.
    void pump();
    // Requests started and not yet done.
    std::size_t activeCount() const;

    Reachability& reachability() { return reachability_; }

    // Answers GETs whose URL starts with urlPrefix from files under folder (the rest of the URL,
    // without query, is the relative path). Missing files give status 404; ".." is refused.
    void serveFolder(std::string urlPrefix, std::string folder);
    void clearServedFolders();

    void frameStart(Engine&) override { pump(); }
    // Early, so that requests finished this frame are seen by the frame's behaviours.
    int order() const override { return -100; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    Reachability reachability_;
};

}  // namespace eng
