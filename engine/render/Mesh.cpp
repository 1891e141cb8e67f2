/*
 * Stores the vertex arrays and indices and derives bounds and normals from them. The setters take
 * arrays unchecked, so lengths may disagree while a mesh is being filled; valid tells whether they
 * fit. Every change to an array raises version_, which lets a copy made earlier be recognised as
 * stale.
 */
#include "engine/render/Mesh.h"

namespace eng {

void Mesh::setPositions(std::vector<Vec3> p) {
    positions_ = std::move(p);
    recalculateBounds();
    ++version_;
}
void Mesh::setNormals(std::vector<Vec3> n) { normals_ = std::move(n); ++version_; }
void Mesh::setUvs(std::vector<Vec2> uv) { uvs_ = std::move(uv); ++version_; }
void Mesh::setColours(std::vector<Colour> c) { colours_ = std::move(c); ++version_; }
void Mesh::setIndices(std::vector<std::uint32_t> i) { indices_ = std::move(i); ++version_; }

void Mesh::clear() {
    positions_.clear();
    normals_.clear();
    uvs_.clear();
    colours_.clear();
    indices_.clear();
    bounds_ = {};
    ++version_;
}

// Sums the triangles' cross products at their corners, then scales the sums to length 1. Triangles
// with an index past the last vertex are skipped, and so are one or two leftover indices.
void Mesh::recalculateNormals() {
    std::vector<Vec3> n(positions_.size(), Vec3(0));
    for (size_t t = 0; t + 2 < indices_.size(); t += 3) {
        const std::uint32_t a = indices_[t], b = indices_[t + 1], c = indices_[t + 2];
        if (a >= n.size() || b >= n.size() || c >= n.size()) continue;
        // Unnormalised: longer for larger triangles, so they weigh more.
        const Vec3 f = glm::cross(positions_[b] - positions_[a], positions_[c] - positions_[a]);
        n[a] += f;
        n[b] += f;
        n[c] += f;
    }
    for (Vec3& v : n) {
        const float len = glm::length(v);
        // A vertex in no triangle, or whose sum cancels out, has length 0, and dividing by that
        // would give NaN.
        v = len > 0 ? v / len : axis::up;
    }
    normals_ = std::move(n);
    ++version_;
}

void Mesh::recalculateBounds() {
    if (positions_.empty()) {
        bounds_ = {};
        return;
    }
    // Starting from zero instead would stretch the box of a mesh at x 5..6 to 0..6.
    Vec3 lo = positions_[0], hi = positions_[0];
    for (const Vec3& p : positions_) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    bounds_ = Bounds::fromMinMax(lo, hi);
}

bool Mesh::valid(std::string* why) const {
    auto fail = [why](std::string msg) {
        if (why) *why = std::move(msg);
        return false;
    };
    const size_t n = positions_.size();
    if (!normals_.empty() && normals_.size() != n) return fail("normals do not match the positions");
    if (!uvs_.empty() && uvs_.size() != n) return fail("uvs do not match the positions");
    if (!colours_.empty() && colours_.size() != n) return fail("colours do not match the positions");
    if (indices_.size() % 3 != 0) return fail("the index count is not a multiple of 3");
    for (std::uint32_t i : indices_)
        if (i >= n) return fail("index " + std::to_string(i) + " is past the last vertex");
    return true;
}

}  // namespace eng
