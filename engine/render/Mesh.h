#pragma once
// Triangle mesh data kept on the CPU (physics builds mesh colliders from it) and copied to the GPU
// when it changes. Every attribute array is empty or has one entry per position; indices come in
// threes, clockwise when seen from the front (see ClipSpace.h).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Maths.h"
#include "engine/render/Bounds.h"
#include "engine/render/GpuSlot.h"

namespace eng {

class Mesh {
public:
    Mesh() = default;
    Mesh(const Mesh&) = default;
    Mesh& operator=(const Mesh&) = default;

    std::string name;  // for logs, may be empty

    const std::vector<Vec3>& positions() const { return positions_; }
    const std::vector<Vec3>& normals() const { return normals_; }
    const std::vector<Vec2>& uvs() const { return uvs_; }
    const std::vector<Colour>& colours() const { return colours_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    size_t vertexCount() const { return positions_.size(); }
    size_t triangleCount() const { return indices_.size() / 3; }

    // Setting positions recomputes the bounds. Arrays are checked when drawn (see valid()).
    void setPositions(std::vector<Vec3> p);
    void setNormals(std::vector<Vec3> n);
    void setUvs(std::vector<Vec2> uv);
    void setColours(std::vector<Colour> c);
    void setIndices(std::vector<std::uint32_t> i);
    void clear();

    // Smooth normals from the triangles (area-weighted), replacing any normals.
    void recalculateNormals();
    void recalculateBounds();
    // Box around the positions in model space.
    const Bounds& bounds() const { return bounds_; }

    // True when every array fits the positions and every index names a vertex; otherwise why.
    bool valid(std::string* why = nullptr) const;

    // ---- Backend use -----------------------------------------------------------------------
    std::uint64_t version() const { return version_; }
    GpuSlot& gpu() const { return gpu_; }

private:
    std::vector<Vec3> positions_;
    std::vector<Vec3> normals_;
    std::vector<Vec2> uvs_;
    std::vector<Colour> colours_;
    std::vector<std::uint32_t> indices_;
    Bounds bounds_;
    std::uint64_t version_ = 1;
    mutable GpuSlot gpu_;
};

}  // namespace eng
