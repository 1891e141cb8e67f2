#pragma once
// Turns a PhysicsMesh into Bullet shapes.
//
// A flat mesh that exactly tiles a rectangle with texture coordinates that vary linearly across
// it (a water sheet, a floor) is cooked into the two triangles of that rectangle: ray casts then
// cost the same whatever its triangle count, and the texture coordinate of a hit is the same as
// on the original triangles. Any other mesh keeps all its triangles in a bounding-volume tree.

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Maths.h"
#include "engine/physics/PhysicsMesh.h"

namespace eng::physics {

struct CookedMesh {
    std::vector<btScalar> vertices;  // x, y, z per vertex, scale applied
    std::vector<int> indices;        // three per triangle
    std::vector<Vec2> uvs;           // per vertex; empty when the mesh has none
    bool flatSheet = false;          // collapsed into the two triangles of its rectangle
    // On a flat sheet the texture coordinate is linear: uvOrigin + uvPerX·x + uvPerZ·z.
    Vec2 uvOrigin{0}, uvPerX{0}, uvPerZ{0};
    std::unique_ptr<btTriangleIndexVertexArray> arrays;
    std::unique_ptr<btBvhTriangleMeshShape> shape;

    int triangleCount() const { return static_cast<int>(indices.size() / 3); }
    // Texture coordinate at a point (in the mesh's scaled space) on the given triangle.
    Vec2 uvAt(int triangle, const btVector3& localPoint) const;
};

// Null with error set when the mesh has no usable triangle; warning tells what was skipped.
std::unique_ptr<CookedMesh> cookTriangleMesh(const PhysicsMesh& mesh, const Vec3& scale,
                                             std::string& error, std::string& warning);
// The convex hull of the mesh's points, for bodies that move and for triggers.
std::unique_ptr<btConvexHullShape> cookConvexHull(const PhysicsMesh& mesh, const Vec3& scale,
                                                  std::string& error);

}  // namespace eng::physics
