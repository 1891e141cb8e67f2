#pragma once
// A path mover: carries its object along a waypoint path at a steady speed, point after point,
// optionally turning it to face the way it goes. It moves in scaled time every frame (a paused
// game holds it) and simply stops where it is when disabled; enabling it again carries on towards
// the same point. Fish, dolphins and other swimmers of the scenes ride on it.
//
// Distance left over on reaching a point is spent on the next leg within the same frame, so the
// speed along the route is exact whatever the frame rate and however short the legs are.

#include <cstddef>

#include "engine/core/Behaviour.h"
#include "engine/core/Maths.h"

namespace eng {

class WaypointPath;

class PathMover : public Behaviour {
public:
    // ---- Designer fields ------------------------------------------------------------------
    Ref<WaypointPath> path;  // the route; null: the mover stays where it is
    float speed = 2;               // metres per second along the route, >= 0
    bool loop = true;              // after the last point go on to the first again; false: stop at the last
    bool pingPong = false;         // with loop: turn back at either end instead of closing the ring
    bool faceAlongPath = true;     // turn the object to face the way it is heading
    float turnRate = 0;            // degrees per second the facing may change; 0 turns at once
    bool startAtFirstPoint = true; // place the object on the first point when it starts

    void onEnabled() override;
    void onFirstFrame() override;
    void onFrame() override;

    // Back to the first point (placed there when startAtFirstPoint is set) and on again.
    void restart();

    // The point being headed for.
    size_t targetIndex() const { return target_; }
    // True once a path without loop has been ridden to its last point.
    bool finished() const { return finished_; }
    // Unit direction of the last move, world space (zero before the first move).
    Vec3 heading() const { return heading_; }

private:
    bool usablePath();
    void advanceTarget(size_t count);
    void face(float dt);

    size_t target_ = 0;
    int step_ = 1;  // +1 forwards, -1 backwards (ping-pong)
    bool finished_ = false;
    bool warned_ = false;
    bool started_ = false;  // its first frame has come
    Vec3 heading_{0, 0, 0};
};

// Registers "WaypointPath" and "PathMover" with their designer fields; repeated calls do nothing.
void registerPathTypes();

}  // namespace eng
