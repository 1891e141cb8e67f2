#pragma once
// Ad network C: video placements shown by name, with a show-result callback.

#include <functional>
#include <string>

namespace eng {

enum class ShowResult { Failed, Skipped, Finished };

const char* showResultName(ShowResult result);

struct ShowOptions {
    // Called once, in a later frame, with how the show ended (Failed when nothing could be shown).
    std::function<void(ShowResult)> resultCallback;
};

class AdNetworkC {
public:
    virtual ~AdNetworkC() = default;
    // Whether the network runs on this device at all.
    virtual bool isSupported() const = 0;
    // gameId: the network's decimal game id. A second initialisation is not repeated.
    virtual void initialize(const std::string& gameId, bool testMode = false) = 0;
    virtual bool isInitialized() const = 0;
    virtual std::string defaultPlacement() const = 0;
    // Readiness of the default placement / of a named one.
    virtual bool isReady() const = 0;
    virtual bool isReady(const std::string& placement) const = 0;
    virtual void show() = 0;
    virtual void show(const std::string& placement) = 0;
    virtual void show(const std::string& placement, const ShowOptions& options) = 0;
    virtual bool isShowing() const = 0;
};

}  // namespace eng
