#pragma once
// A navigation mesh: the walkable surface of static geometry (a triangle soup), built once, and
// the path queries that agents make on it. Triangles flatter than the slope limit are floor
// whichever way they wind; obstacles are triangles marked not walkable (they only block).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Maths.h"

namespace eng {

struct NavGeometry {
    std::vector<Vec3> vertices;       // world units
    std::vector<int> indices;         // three per triangle
    std::vector<std::uint8_t> walkable;  // one per triangle: 1 floor (if flat enough), 0 obstacle

    // Appends triangles (local vertices placed by toWorld).
    void add(const std::vector<Vec3>& localVertices, const std::vector<int>& triangles, const Mat4& toWorld,
             bool isWalkable);
    // A box of the given size centred on the local origin: its top is floor, its sides are walls.
    void addBox(const Vec3& size, const Mat4& toWorld, bool isWalkable);
    std::size_t triangleCount() const { return indices.size() / 3; }
};

struct NavMeshSettings {
    float cellSize = 0.3f;     // world units across a voxel, 0.05..2; smaller is finer and slower
    float cellHeight = 0.2f;   // world units of a voxel's height, 0.05..2
    float agentHeight = 2.0f;  // world units of headroom an agent needs
    float agentRadius = 0.5f;  // world units kept clear of walls
    float agentMaxClimb = 0.9f;  // world units of step an agent walks up
    float agentMaxSlope = 45;  // degrees, 0..90
};

class NavMesh {
public:
    NavMesh();
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // False (error set) when the geometry is empty or leaves no walkable surface.
    bool build(const NavGeometry& geometry, const NavMeshSettings& settings, std::string& error);
    bool ready() const;
    int polygonCount() const;

    // The nearest point of the mesh within reach (horizontal, vertical) of p.
    bool closestPoint(const Vec3& p, const Vec3& reach, Vec3& out) const;
    // Corner points from `from` to `to` (both snapped to the mesh), first = start, last = the end
    // or, when `to` cannot be reached, the nearest reachable point. False when either end is off
    // the mesh.
    bool findPath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners) const;
    // Slides from `from` towards `to` along the mesh, stopping at walls; the result lies on the mesh.
    Vec3 moveAlong(const Vec3& from, const Vec3& to) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
