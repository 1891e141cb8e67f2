#include "engine/anim/PathMover.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/WaypointPath.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"

namespace eng {

namespace {
// Below this a leg counts as no distance at all.
constexpr float kTinyLeg = 1e-6f;
}  // namespace

// Switched on before its first frame (a level's objects, activated as the level is chosen), it
// sits on its route at once rather than where the scene left it: the physics steps of the frame
// until its first one would otherwise see it there, a dolphin on the boat's start line.
void PathMover::onEnabled() {
    if (!started_ && startAtFirstPoint && path && path->pointCount() > 0) transform().setPosition(path->worldPoint(0));
}

void PathMover::onFirstFrame() {
    started_ = true;
    restart();
}

void PathMover::restart() {
    target_ = 0;
    step_ = 1;
    finished_ = false;
    if (!startAtFirstPoint || !usablePath()) return;
    transform().setPosition(path->worldPoint(0));
    if (path->pointCount() > 1) advanceTarget(path->pointCount());
}

bool PathMover::usablePath() {
    if (path && path->pointCount() > 0) return true;
    if (!warned_) {
        warned_ = true;
        logWarning("PathMover on '" + object().path() + "': " + (path ? "the path has no points" : "no path") +
                   "; the object stays where it is");
    }
    return false;
}

void PathMover::advanceTarget(size_t count) {
    if (count <= 1) {
        finished_ = !loop;
        return;
    }
    if (loop && pingPong) {
        const long next = static_cast<long>(target_) + step_;
        if (next < 0 || next >= static_cast<long>(count)) step_ = -step_;
        target_ = static_cast<size_t>(static_cast<long>(target_) + step_);
    } else if (loop) {
        target_ = (target_ + 1) % count;
    } else if (target_ + 1 < count) {
        ++target_;
    } else {
        finished_ = true;
    }
}

void PathMover::onFrame() {
    if (finished_ || !usablePath()) return;
    const float dt = engine().time().frameDuration();
    float budget = (speed > 0 && std::isfinite(speed) ? speed : 0) * dt;
    if (!(budget > 0)) return;

    const size_t count = path->pointCount();
    if (target_ >= count) target_ = 0;  // the path lost points since the last frame
    Vec3 pos = transform().position();
    const Vec3 start = pos;
    // However far this frame goes (a huge speed, a frame of a huge time scale), the legs walked stay
    // bounded: once on a point, a whole round brings the mover back to it heading the same way, so
    // after one round only what is left over from whole rounds is still to go. A round of nothing (a
    // route whose points all coincide) or an endless budget ends the frame on that point. The round
    // is every leg once, there and back again for ping-pong.
    const size_t round = std::max<size_t>(1, loop && pingPong ? 2 * (count - 1) : count);
    size_t legs = 0;       // legs ridden since the first point reached in this frame
    bool onPoint = false;
    bool folded = false;   // the budget has been cut to less than a round
    float roundLength = 0;
    while (budget > 0 && !finished_) {
        const Vec3 goal = path->worldPoint(target_);
        const Vec3 d = goal - pos;
        const float len = glm::length(d);
        if (len <= budget) {
            pos = goal;
            budget -= len;
            advanceTarget(count);
            if (onPoint) {
                roundLength += len;
                ++legs;
            }
            onPoint = true;
            if (legs == round && !folded) {
                if (roundLength < kTinyLeg || !std::isfinite(budget)) break;
                budget = std::fmod(budget, roundLength);
                folded = true;
            }
            if (legs > 3 * round) break;  // float rounding can leave a little over one more round, never this
        } else {
            pos += d * (budget / len);
            budget = 0;
        }
    }
    const Vec3 moved = pos - start;
    if (glm::length(moved) > kTinyLeg) heading_ = glm::normalize(moved);
    transform().setPosition(pos);
    face(dt);
}

void PathMover::face(float dt) {
    if (!faceAlongPath || heading_ == Vec3(0)) return;
    const Quat want = lookRotation(heading_, axis::up);
    const Quat now = transform().rotation();
    if (turnRate <= 0) {
        transform().setRotation(want);
        return;
    }
    const float angle = angleBetween(now, want);
    const float allowed = turnRate * dt;
    transform().setRotation(angle <= allowed ? want : slerp(now, want, allowed / angle));
}

void registerPathTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    Registry& r = Registry::get();
    r.add<WaypointPath>("WaypointPath").field("points", &WaypointPath::points);
    r.add<PathMover>("PathMover")
        .field("path", &PathMover::path)
        .field("speed", &PathMover::speed)
        .field("loop", &PathMover::loop)
        .field("pingPong", &PathMover::pingPong)
        .field("faceAlongPath", &PathMover::faceAlongPath)
        .field("turnRate", &PathMover::turnRate)
        .field("startAtFirstPoint", &PathMover::startAtFirstPoint)
        .handler("Restart", &PathMover::restart);
}

}  // namespace eng
