/*
 * Walks an agent to its destination by planning again and moving a little on each step. Setting a
 * destination plans at once if a mesh exists; the navigation system then calls step, which
 * replans, steers at the next corner, limits speed and turn, and slides the move along the mesh.
 * Path points lie at the agent's feet, so baseOffset is subtracted when the object's position is
 * read and added back when it is written. Velocity carries over between steps, while corners and
 * remaining length come afresh from each plan.
 */
#include "engine/nav/NavAgent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavSystem.h"

namespace eng {

namespace {
constexpr float kArriveSlack = 1e-3f;

float flatDistance(const Vec3& a, const Vec3& b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }
}  // namespace

void NavAgent::onAttached() {
    system_ = &NavSystem::install(engine());
    system_->agents_.push_back(this);
}

void NavAgent::onDetached() {
    // The system's destructor nulls system_, so an agent that outlives the system skips the erase.
    if (system_) std::erase(system_->agents_, this);
    system_ = nullptr;
}

void NavAgent::onDisabled() { velocity_ = Vec3(0); }

bool NavAgent::setDestination(const Vec3& worldPoint) {
    destination_ = worldPoint;
    hasDestination_ = true;
    arrived_ = false;
    if (!system_ || !system_->mesh()) return true;  // planned once there is a mesh
    return plan();
}

void NavAgent::resetPath() {
    hasDestination_ = false;
    hasPath_ = false;
    arrived_ = false;
    remaining_ = 0;
    corners_.clear();
    velocity_ = Vec3(0);
}

bool NavAgent::warp(const Vec3& worldPoint) {
    const NavMesh* mesh = system_ ? system_->mesh() : nullptr;
    Vec3 onMesh;
    if (!mesh || !mesh->closestPoint(worldPoint, {2, 4, 2}, onMesh)) return false;
    transform().setPosition(onMesh + Vec3(0, baseOffset, 0));
    velocity_ = Vec3(0);
    return true;
}

bool NavAgent::plan() {
    const NavMesh* mesh = system_ ? system_->mesh() : nullptr;
    const Vec3 feet = transform().position() - Vec3(0, baseOffset, 0);
    hasPath_ = mesh && mesh->findPath(feet, destination_, corners_);
    remaining_ = 0;
    if (!hasPath_) {
        corners_.clear();
        return false;
    }
    Vec3 at = feet;
    for (const Vec3& c : corners_) {
        remaining_ += glm::length(c - at);
        at = c;
    }
    arrived_ = remaining_ <= std::max(stoppingDistance, 0.0f) + kArriveSlack;
    return true;
}

void NavAgent::step(float dt) {
    if (!hasDestination_ || dt <= 0) return;
    // Planned afresh every frame: the destination may move, and so may the agent (physics, game code).
    if (!plan() || arrived_) {
        velocity_ = Vec3(0);
        return;
    }
    const Vec3 feet = transform().position() - Vec3(0, baseOffset, 0);
    // Corner 0 is the start itself, so steering begins at corner 1. Corners already underfoot are
    // passed over, but the last one is kept as a target.
    size_t k = 1;
    while (k + 1 < corners_.size() && flatDistance(corners_[k], feet) < kArriveSlack) ++k;
    if (k >= corners_.size()) return;
    Vec3 toCorner = corners_[k] - feet;
    toCorner.y = 0;
    const float len = glm::length(toCorner);
    const Vec3 dir = len > 1e-6f ? toCorner / len : Vec3(0);
    const float left = remaining_ - std::max(stoppingDistance, 0.0f);
    const float accel = std::max(acceleration, 0.0f);
    float limit = std::max(speed, 0.0f);
    // Stopping from speed v takes v * v / (2 * accel) units, which gives this cap: with
    // acceleration 8 and 0.25 units left it is sqrt(4) = 2 units per second.
    if (autoBraking && accel > 0) limit = std::min(limit, std::sqrt(2 * accel * std::max(left, 0.0f)));
    velocity_ = moveTowards(velocity_, dir * limit, accel * dt);

    Vec3 move = velocity_ * dt;
    const float moveLen = glm::length(move);
    if (moveLen > left && moveLen > 0) move *= left / moveLen;  // never past the end
    const Vec3 next = system_->mesh()->moveAlong(feet, feet + move);
    transform().setPosition(next + Vec3(0, baseOffset, 0));
    remaining_ = std::max(0.0f, remaining_ - glm::length(next - feet));
    if (remaining_ <= std::max(stoppingDistance, 0.0f) + kArriveSlack) {
        arrived_ = true;
        velocity_ = Vec3(0);
    }

    if (updateRotation && glm::length(Vec2(velocity_.x, velocity_.z)) > 1e-4f) {
        const Vec3 e = transform().eulerAngles();
        // Yaw is 0 along +z and 90 along +x. With angularSpeed 120 and a dt of 0.05 the object
        // turns at most 6 degrees in this step.
        const float want = std::atan2(velocity_.x, velocity_.z) * kRadToDeg;
        const float turn = std::clamp(deltaAngle(e.y, want), -angularSpeed * dt, angularSpeed * dt);
        transform().setEulerAngles({e.x, e.y + turn, e.z});
    }
}

}  // namespace eng
