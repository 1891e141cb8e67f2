/*
 * Puts the ad networks, push service, link opener and network access behind one engine system,
 * built either over backends handed in or over sandbox ones sharing a single stage. The install
 * step builds the sandbox form from two JSON files and hands it to the engine. Each frame then
 * gives the stage the unscaled time before the link opener's reap runs.
 */
#include "engine/services/Services.h"

#include "engine/core/Assert.h"
#include "engine/services/sandbox/SandboxNetworkA.h"
#include "engine/services/sandbox/SandboxNetworkB.h"
#include "engine/services/sandbox/SandboxNetworkC.h"
#include "engine/services/sandbox/SandboxPush.h"
#include "engine/services/sandbox/SandboxStage.h"

namespace eng {

// links_ reads config_ rather than the moved-from parameter, which works because config_ is
// declared first.
Services::Services(ServiceConfig config, NetSystem& net, Backends backends)
    : config_(std::move(config)),
      net_(net),
      links_(config_.storeWebPrefix()),
      networkA_(std::move(backends.networkA)),
      networkB_(std::move(backends.networkB)),
      networkC_(std::move(backends.networkC)),
      push_(std::move(backends.push)) {
    ENG_ASSERT(networkA_ && networkB_ && networkC_ && push_,
               "Services needs all four backends; use the sandbox constructor for a desktop build");
}

Services::Services(ServiceConfig config, NetSystem& net, SandboxConfig sandbox)
    : config_(std::move(config)),
      net_(net),
      links_(config_.storeWebPrefix()),
      stage_(std::make_unique<SandboxStage>(std::move(sandbox))) {
    auto a = std::make_unique<SandboxNetworkA>(*stage_);
    auto b = std::make_unique<SandboxNetworkB>(*stage_);
    auto c = std::make_unique<SandboxNetworkC>(*stage_);
    auto p = std::make_unique<SandboxPush>(*stage_);
    // The typed pointers are taken before the moves below, which leave a, b, c and p null. They
    // own nothing; the objects belong to the interface pointers.
    sandboxA_ = a.get();
    sandboxB_ = b.get();
    sandboxC_ = c.get();
    sandboxPush_ = p.get();
    networkA_ = std::move(a);
    networkB_ = std::move(b);
    networkC_ = std::move(c);
    push_ = std::move(p);
}

Services::~Services() = default;

Services& Services::install(Engine& engine) {
    if (Services* existing = engine.system<Services>()) return *existing;
    NetSystem* net = engine.system<NetSystem>();
    if (!net) net = engine.addSystem(std::make_unique<NetSystem>());
    AssetLibrary& assets = engine.assets();
    ServiceConfig config = ServiceConfig::load(assets.resolve("config/services.json"));
    SandboxConfig sandbox = SandboxConfig::load(assets.resolve("config/ads_sandbox.json"));
    Services* s = engine.addSystem(std::make_unique<Services>(std::move(config), *net, std::move(sandbox)));
    s->links().setLaunch(!engine.config().headless);
    return *s;
}

void Services::advance(double unscaledSeconds) {
    // With real backends stage_ is null and this does nothing.
    if (stage_) stage_->update(unscaledSeconds);
}

void Services::frameStart(Engine& engine) {
    advance(engine.time().unscaledTime());
    links_.reap();
}

}  // namespace eng
