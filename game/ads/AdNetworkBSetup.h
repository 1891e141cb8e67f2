#pragma once
// Starts ad network B with the build's application id and signature when its object is created.
// The network keeps its own set-up apart from the ad manager, which never starts it; put this on
// the ad manager's object, before the manager, so that the network is up for its first requests.

#include "engine/core/Behaviour.h"

namespace game {

class AdNetworkBSetup : public eng::Behaviour {
public:
    void onCreate() override;
};

}  // namespace game
