#pragma once
// Ad network C in its test mode (whatever the test-mode flag): after initialisation the
// configured placements become ready once the latency has passed; a shown placement is spent and
// becomes ready again after the same latency. A show that cannot happen reports Failed.

#include <map>
#include <string>

#include "engine/services/AdNetworkC.h"
#include "engine/services/sandbox/SandboxStage.h"

namespace eng {

class SandboxNetworkC : public AdNetworkC {
public:
    explicit SandboxNetworkC(SandboxStage& stage) : stage_(stage) {}

    bool isSupported() const override { return stage_.config().cSupported; }
    void initialize(const std::string& gameId, bool testMode = false) override;
    bool isInitialized() const override { return initialized_; }
    std::string defaultPlacement() const override { return stage_.config().cDefaultPlacement; }
    bool isReady() const override { return isReady(defaultPlacement()); }
    bool isReady(const std::string& placement) const override;
    void show() override { show(defaultPlacement(), ShowOptions{}); }
    void show(const std::string& placement) override { show(placement, ShowOptions{}); }
    void show(const std::string& placement, const ShowOptions& options) override;
    bool isShowing() const override { return showing_; }

    // Runner control: the placement is ready (once initialised) or not, now and after later shows.
    void setReady(const std::string& placement, bool ready);
    // Times initialize() was called, repeated calls included.
    int initializeCalls() const { return initializeCalls_; }

private:
    void fail(const std::string& placement, const ShowOptions& options, const std::string& why);

    SandboxStage& stage_;
    bool initialized_ = false;
    bool initializing_ = false;
    bool showing_ = false;
    int initializeCalls_ = 0;
    std::map<std::string, bool> ready_;
    std::map<std::string, std::uint64_t> generation_;
};

}  // namespace eng
