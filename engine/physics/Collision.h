#pragma once
// What a behaviour learns about a solid contact in its collision moment. The moment comes once,
// after the physics step in which the two colliders start touching; a contact that lasts is not
// reported again until the colliders part and touch anew.

#include <vector>

#include "engine/core/Maths.h"

namespace eng {

class Collider;
class RigidBody;
class SceneObject;

struct ContactPoint {
    Vec3 point;               // world, metres: midway between the two surfaces
    Vec3 normal;              // world, unit: points from the other collider towards this one
    float separation = 0;     // metres, negative while the surfaces overlap
};

struct Collision {
    Collider* collider = nullptr;       // the other collider
    SceneObject* object = nullptr;      // the other collider's object
    RigidBody* body = nullptr;          // the other collider's rigid body, or null when static
    Collider* thisCollider = nullptr;   // the receiving side's collider
    std::vector<ContactPoint> contacts; // at least one
    // This side's velocity minus the other side's, just before the step, metres per second.
    Vec3 relativeVelocity{0};
};

}  // namespace eng
