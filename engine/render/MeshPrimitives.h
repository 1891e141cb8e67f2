#pragma once
// Meshes made in code, centred on the origin, with normals and uvs (u along +x or round the
// object, v up or along +z). Front faces point outwards (the plane's up).

#include <memory>

#include "engine/render/Mesh.h"

namespace eng {

class MeshPrimitives {
public:
    // A flat grid in the x-z plane facing +y: width along x and depth along z in metres,
    // quadsX × quadsZ quads (each >= 1), uv (0, 0) at the (-x, -z) corner.
    static std::shared_ptr<Mesh> plane(float width, float depth, int quadsX = 1, int quadsZ = 1);
    // A box of the given size in metres; each face has its own four vertices and uvs 0..1.
    static std::shared_ptr<Mesh> box(const Vec3& size = {1, 1, 1});
    // A sphere of radius in metres; segments round the y axis (>= 3), rings from pole to pole (>= 2).
    static std::shared_ptr<Mesh> sphere(float radius = 0.5f, int segments = 24, int rings = 16);
    // A cylinder along y, capped at both ends; height and radius in metres, segments >= 3.
    static std::shared_ptr<Mesh> cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
    // A capsule along y: total height in metres (at least 2 × radius), segments >= 3 round it,
    // rings >= 1 per hemisphere.
    static std::shared_ptr<Mesh> capsule(float radius = 0.5f, float height = 2.0f, int segments = 24, int rings = 8);
};

}  // namespace eng
