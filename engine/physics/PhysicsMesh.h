#pragma once
// Triangle data for a mesh collider. Physics keeps its own small mesh type so that it does not
// depend on the renderer; a render mesh converts into it (positions, texture coordinates,
// triangle indices).

#include <cstdint>
#include <vector>

#include "engine/core/Maths.h"

namespace eng {

struct PhysicsMesh {
    std::vector<Vec3> positions;         // mesh-local vertex positions, metres
    std::vector<Vec2> uvs;               // texture coordinate per position, or empty for none
    std::vector<std::uint32_t> indices;  // three per triangle, each < positions.size()
};

}  // namespace eng
