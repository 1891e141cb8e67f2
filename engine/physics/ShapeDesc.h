#pragma once
// What a collider looks like to the physics backend, already scaled by its object's lossy scale.
// Colliders fill it; the backend turns it into its own shape.

#include <memory>

#include "engine/core/Maths.h"
#include "engine/physics/PhysicsMesh.h"

namespace eng {

struct ShapeDesc {
    enum class Kind { None, Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::None;
    Vec3 halfExtents{0};  // box: half size along each own axis, metres, > 0
    float radius = 0;     // sphere and capsule, metres, > 0
    float height = 0;     // capsule: end to end including both caps, metres, >= 2 × radius
    int axis = 1;         // capsule: the axis it lies along, 0 = x, 1 = y, 2 = z
    std::shared_ptr<const PhysicsMesh> mesh;  // mesh: the triangles
    Vec3 meshScale{1};    // mesh: scale applied to the positions (may be negative)
};

}  // namespace eng
