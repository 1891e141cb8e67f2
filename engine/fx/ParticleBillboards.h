#pragma once
// Camera-facing quads for the live particles of a system: four corners per particle in world
// space, with texture coordinates and colour, and six indices (two triangles) per quad. This is
// all a renderer needs to draw particles with a material.

#include <cstdint>
#include <vector>

#include "engine/core/Maths.h"

namespace eng {

class ParticleSystem;

struct BillboardVertex {
    Vec3 position;  // world units
    Vec2 uv;        // 0..1, (0, 0) at the quad's lower left as the camera sees it
    Vec4 colour;    // 0..1 per channel
};

struct BillboardMesh {
    std::vector<BillboardVertex> vertices;
    std::vector<std::uint32_t> indices;
    void clear() {
        vertices.clear();
        indices.clear();
    }
};

// cameraRight and cameraUp are the camera's unit axes in world space. With sortFrom set the quads
// come farthest from that point first (for blending); otherwise oldest particle first. Appends to
// out.
void buildBillboards(const ParticleSystem& system, const Vec3& cameraRight, const Vec3& cameraUp, BillboardMesh& out,
                     const Vec3* sortFrom = nullptr);

}  // namespace eng
