#pragma once
// A car of the harbour's traffic: its navigation agent drives it round a loop of waypoints (the
// children of `targets`, in child order, starting again from the first after the last) over the
// scene's navigation mesh. A car closer than kReachDistance to its waypoint heads for the next.
//
// PoliceCarAgentSuspension takes the car off its agent for kSuspendSeconds and lets it drop under
// gravity; the boat ramming it calls it. After the wait the agent drives on, at speed and
// acceleration kResumeSpeed, towards the same waypoint.

#include "engine/core/Behaviour.h"

namespace eng {
class NavAgent;
class SceneObject;
}  // namespace eng

namespace game {

class TrafficCarScript : public eng::Behaviour {
public:
    // Registers the designer fields and handlers under the type's scene name.
    static void describe(eng::TypeBuilder<TrafficCarScript>& type);

    static constexpr float kReachDistance = 5;    // world units from a waypoint that count as there
    static constexpr float kSuspendSeconds = 2;   // seconds of play the agent stays off
    static constexpr float kResumeSpeed = 10;     // agent speed and acceleration after a suspension

    // ---- Designer fields ------------------------------------------------------------------
    eng::Ref<eng::SceneObject> targets;       // parent of the waypoints; its children form the loop
    eng::Ref<eng::NavAgent> mNavMeshAgent;    // the agent on the car's own object, found at set-up
    int i = 0;                                // index of the waypoint driven to, 0..children − 1

    // ---- Moments --------------------------------------------------------------------------
    void onFirstFrame() override;
    void onFrame() override;
    // A ram by the player's craft suspends the car.
    void onCollision(const eng::Collision& contact) override;

    // ---- Handlers -------------------------------------------------------------------------
    void PoliceCarAgentSuspension();

    // Distance to the current waypoint as last measured, world units.
    float distanceToWaypoint() const { return dist; }

private:
    eng::Routine Wait();
    // The current waypoint, or null (one log line) when `targets` has no child at i.
    eng::SceneObject* waypoint();
    void driveTo(const eng::SceneObject& point);
    void gravity(bool on);

    float dist = 0;
    bool warnedNoWaypoint_ = false;
};

}  // namespace game
