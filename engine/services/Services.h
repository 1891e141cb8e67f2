#pragma once
// The one place the game reaches the outside services at run time: the three ad networks, the
// push service, links, web requests and reachability. The engine holds it as a system:
//
//   Services& s = Services::install(engine);          // at start-up (app, headless runner, tests)
//   Services::of(engine)->networkC().isReady("rewardedVideo");
//
// On a desktop the networks and the push service are the sandbox implementations; their events
// are delivered in this system's frameStart, on the engine's unscaled clock, so ads keep running
// while the game is paused.

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"
#include "engine/net/NetSystem.h"
#include "engine/services/AdNetworkA.h"
#include "engine/services/AdNetworkB.h"
#include "engine/services/AdNetworkC.h"
#include "engine/services/LinkOpener.h"
#include "engine/services/PushService.h"
#include "engine/services/ServiceConfig.h"
#include "engine/services/sandbox/SandboxConfig.h"

namespace eng {

class SandboxStage;
class SandboxNetworkA;
class SandboxNetworkB;
class SandboxNetworkC;
class SandboxPush;

class Services : public EngineSystem {
public:
    struct Backends {
        std::unique_ptr<AdNetworkA> networkA;
        std::unique_ptr<AdNetworkB> networkB;
        std::unique_ptr<AdNetworkC> networkC;
        std::unique_ptr<PushService> push;
    };

    // Services over the given backends (all must be set).
    Services(ServiceConfig config, NetSystem& net, Backends backends);
    // Services over the sandbox networks and push service.
    Services(ServiceConfig config, NetSystem& net, SandboxConfig sandbox);
    ~Services() override;

    // Adds a NetSystem when the engine has none, then sandbox Services configured from
    // config/services.json and config/ads_sandbox.json of the data folder. A headless engine's
    // link opener only records links. Returns the installed services (the existing ones when
    // called twice).
    static Services& install(Engine& engine);
    static Services* of(Engine& engine) { return engine.system<Services>(); }

    AdNetworkA& networkA() { return *networkA_; }
    AdNetworkB& networkB() { return *networkB_; }
    AdNetworkC& networkC() { return *networkC_; }
    PushService& push() { return *push_; }
    Reachability& reachability() { return net_.reachability(); }
    LinkOpener& links() { return links_; }
    NetSystem& web() { return net_; }
    const ServiceConfig& config() const { return config_; }
    // For a run that points a service elsewhere (a local promotion server, say).
    ServiceConfig& config() { return config_; }

    // The sandbox parts, or null when real backends are installed.
    SandboxStage* sandbox() { return stage_.get(); }
    SandboxNetworkA* sandboxA() { return sandboxA_; }
    SandboxNetworkB* sandboxB() { return sandboxB_; }
    SandboxNetworkC* sandboxC() { return sandboxC_; }
    SandboxPush* sandboxPush() { return sandboxPush_; }

    // Delivers the sandbox's due events at the given unscaled time (frameStart does this).
    void advance(double unscaledSeconds);
    void frameStart(Engine& engine) override;
    // After the network system, before the behaviours.
    int order() const override { return -90; }

private:
    ServiceConfig config_;
    NetSystem& net_;
    LinkOpener links_;
    // Declared before the networks so that it outlives them: its queue holds their events.
    std::unique_ptr<SandboxStage> stage_;
    std::unique_ptr<AdNetworkA> networkA_;
    std::unique_ptr<AdNetworkB> networkB_;
    std::unique_ptr<AdNetworkC> networkC_;
    std::unique_ptr<PushService> push_;
    SandboxNetworkA* sandboxA_ = nullptr;
    SandboxNetworkB* sandboxB_ = nullptr;
    SandboxNetworkC* sandboxC_ = nullptr;
    SandboxPush* sandboxPush_ = nullptr;
};

}  // namespace eng
