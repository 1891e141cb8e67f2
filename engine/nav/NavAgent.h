#pragma once
// A navigation agent: walks its object over the scene's navigation mesh to a destination, round
// obstacles, speeding up and slowing down within its acceleration and turning to face where it
// goes. Moves in scaled time at the start of each frame; a disabled agent stands still (and may be
// moved by anything else meanwhile; it carries on from wherever it then is).

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Maths.h"

namespace eng {

class NavSystem;

class NavAgent : public Behaviour {
public:
    // ---- Designer fields ------------------------------------------------------------------
    float speed = 3.5f;            // world units per second, >= 0: top speed
    float acceleration = 8;        // world units per second per second, >= 0
    float angularSpeed = 120;      // degrees per second, >= 0: how fast it turns to face its way
    float stoppingDistance = 0;    // world units, >= 0: arrives this close to the destination
    float baseOffset = 0;          // world units from the mesh up to the object's origin
    bool autoBraking = true;       // slow down in time to stop at the destination
    bool updateRotation = true;    // turn the object to face the way it moves

    // A new destination; the path follows it every frame. Returns false when the mesh exists and
    // no path there can be found now (the agent then stands, and tries again next frame).
    bool setDestination(const Vec3& worldPoint);
    const Vec3& destination() const { return destination_; }
    bool hasDestination() const { return hasDestination_; }
    // Forgets the destination and stops.
    void resetPath();
    // A path to the destination (or as near as the mesh allows) is known.
    bool hasPath() const { return hasPath_; }
    // Within stopping distance of the end of the path.
    bool arrived() const { return arrived_; }
    // World units left along the path (0 without one).
    float remainingDistance() const { return remaining_; }
    const Vec3& velocity() const { return velocity_; }
    // The path's corners from the agent's feet to its end, as last planned.
    const std::vector<Vec3>& corners() const { return corners_; }
    // Jumps to the mesh point nearest to worldPoint; false when there is none near.
    bool warp(const Vec3& worldPoint);

    void onDisabled() override;

protected:
    void onAttached() override;
    void onDetached() override;

private:
    friend class NavSystem;
    void step(float dt);
    bool plan();

    NavSystem* system_ = nullptr;
    Vec3 destination_{0, 0, 0};
    Vec3 velocity_{0, 0, 0};
    std::vector<Vec3> corners_;
    float remaining_ = 0;
    bool hasDestination_ = false;
    bool hasPath_ = false;
    bool arrived_ = false;
};

}  // namespace eng
