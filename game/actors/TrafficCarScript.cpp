/*
 * Sends a car's navigation agent round a loop of waypoints and takes the car off it for a while
 * when the player hits it. Each frame measures the distance to the current waypoint, refreshes the
 * destination and, on arrival, moves the index on. A collision switches the agent off, and that
 * state also makes the frame step return early until the waiting routine switches the agent on
 * again. The index is not touched meanwhile, so the loop resumes where it broke off.
 */
#include "game/actors/TrafficCarScript.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"

namespace game {

void TrafficCarScript::onFirstFrame() {
    mNavMeshAgent = object().get<eng::NavAgent>();
    if (!mNavMeshAgent) {
        eng::logWarning("TrafficCarScript on '" + object().path() + "': no navigation agent on the car");
        return;
    }
    if (eng::SceneObject* point = waypoint()) driveTo(*point);
}

// The index is a scene field and may lie outside the children, so both ends are tested; without
// targets the count is 0 and no index passes. The flag keeps a standing car from logging every
// frame.
eng::SceneObject* TrafficCarScript::waypoint() {
    const int n = targets ? static_cast<int>(targets->childCount()) : 0;
    if (i >= 0 && i < n) return targets->child(static_cast<size_t>(i));
    if (!warnedNoWaypoint_) {
        warnedNoWaypoint_ = true;
        eng::logWarning("TrafficCarScript on '" + object().path() + "': no waypoint " + std::to_string(i) +
                        (targets ? " under '" + targets->path() + "'" : std::string(" (no targets set)")) +
                        "; the car stands");
    }
    return nullptr;
}

void TrafficCarScript::driveTo(const eng::SceneObject& point) {
    const eng::Vec3 p = point.transform().position();
    // The agent plans afresh every frame anyway; the same point again is no new destination.
    if (mNavMeshAgent->hasDestination() && mNavMeshAgent->destination() == p) return;
    mNavMeshAgent->setDestination(p);
}

void TrafficCarScript::onFrame() {
    eng::NavAgent* agent = mNavMeshAgent;
    if (!agent || !agent->enabled()) return;
    eng::SceneObject* point = waypoint();
    if (!point) return;
    dist = glm::length(point->transform().position() - transform().position());
    driveTo(*point);  // waypoints may move
    if (dist < kReachDistance) {
        const int n = static_cast<int>(targets->childCount());
        // With 4 waypoints, arriving at index 3 makes i 4, which wraps to 0. `targets` needs no
        // test here because waypoint() has just found a child under it.
        ++i;
        if (i >= n) {
            eng::logInfo("NAVIGATION FINISHED. RESET.");
            i = 0;
        }
        // Setting the new destination in the same frame spares the car a frame of heading for the
        // point it has reached.
        driveTo(*targets->child(static_cast<size_t>(i)));
    }
}

void TrafficCarScript::onCollision(const eng::Collision& contact) {
    if (contact.object && contact.object->hasTag("Player")) PoliceCarAgentSuspension();
}

void TrafficCarScript::gravity(bool on) {
    if (auto* body = object().get<eng::RigidBody>()) body->setUseGravity(on);
}

void TrafficCarScript::PoliceCarAgentSuspension() {
    eng::logInfo("in police car agent suspension");
    gravity(true);
    if (eng::NavAgent* agent = mNavMeshAgent) {
        agent->setEnabled(false);
        agent->speed = 0;
        agent->acceleration = 0;
    }
    startRoutine(Wait());
}

eng::Routine TrafficCarScript::Wait() {
    co_await eng::WaitSeconds{kSuspendSeconds};
    if (eng::NavAgent* agent = mNavMeshAgent) {
        agent->setEnabled(true);
        agent->speed = kResumeSpeed;
        agent->acceleration = kResumeSpeed;
    }
    gravity(false);
}

void TrafficCarScript::describe(eng::TypeBuilder<TrafficCarScript>& type) {
    type.field("targets", &TrafficCarScript::targets)
        .field("mNavMeshAgent", &TrafficCarScript::mNavMeshAgent)
        .field("i", &TrafficCarScript::i)
        .handler("PoliceCarAgentSuspension", &TrafficCarScript::PoliceCarAgentSuspension);
}

}  // namespace game
