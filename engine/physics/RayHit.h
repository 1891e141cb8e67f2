#pragma once
// The closest hit of a ray cast.

#include <cstdint>

#include "engine/core/Maths.h"

namespace eng {

class Collider;
class SceneObject;

// One bit per layer (bit n = layer n).
using LayerMask = std::uint32_t;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;

// Whether ray casts see trigger colliders.
enum class TriggerHits { Ignore, Include };

struct RayHit {
    Vec3 point{0};                 // world, metres
    Vec3 normal{0};                // world, unit, facing back along the ray
    float distance = 0;            // metres from the ray's origin
    Collider* collider = nullptr;  // the collider hit
    SceneObject* object = nullptr; // that collider's object
    // Texture coordinate at the hit on a mesh collider with texture coordinates (the triangle's
    // three interpolated by the hit's barycentric weights); (0, 0) on anything else.
    Vec2 textureCoord{0};
};

}  // namespace eng
