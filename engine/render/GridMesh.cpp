/*
 * Turns a GridLayout, filled in code or from JSON text, into one indexed triangle mesh. load reads
 * the file, parse fills the layout and build makes the mesh. parse tests only the form and range
 * of single settings; whether the rings fit together is settled by checkRings at the start of
 * build, and the loops after it rely on that. Uniform and ringed grids both ask a Lattice for
 * their corners, so neighbouring cells share vertices.
 */
#include "engine/render/GridMesh.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "engine/core/JsonDocument.h"
#include "engine/core/WholeFile.h"

namespace eng {

namespace {

using nlohmann::json;

constexpr int kMaxQuads = 1024;  // a million vertices: far past any sea, short of a file asking for gigabytes

bool checkRings(const GridLayout& s, std::string& error) {
    // The negated comparison makes NaN fail as well as 0 and negative sizes.
    if (!(s.size > 0) || !std::isfinite(s.size)) {
        error = "size must be a positive number of metres";
        return false;
    }
    if (s.quads < 1 || s.quads > kMaxQuads) {
        error = "quads must be 1.." + std::to_string(kMaxQuads);
        return false;
    }
    if (s.rings.empty()) return true;
    const int maxStep = s.rings.back().step;
    // build steps each ring's cells from lattice corner 0, so the centre at quads / 2 must itself
    // be a multiple of the coarsest step, or cells would straddle the ring edges. With a coarsest
    // step of 8, 160 quads pass (160 % 16 = 0) and 168 do not.
    if (s.quads % (2 * maxStep) != 0) {
        error = "quads must be a multiple of twice the coarsest step (" + std::to_string(2 * maxStep) + ")";
        return false;
    }
    int inner = 0;
    for (size_t k = 0; k < s.rings.size(); ++k) {
        const GridLayout::Ring& r = s.rings[k];
        const int want = k == 0 ? 1 : 2 * s.rings[k - 1].step;
        const std::string which = "ring " + std::to_string(k + 1);
        if (r.step != want) {
            error = which + ": the step must be " + std::to_string(want) + " (steps start at 1 and double)";
            return false;
        }
        // Both edges are measured from the centre. A step 4 ring from 40 to 64 fits; from 42 it
        // would not, because 42 is no multiple of 4.
        if (r.halfWidth % r.step != 0 || inner % r.step != 0) {
            error = which + ": its edges must fall on its own cells (multiples of " + std::to_string(r.step) + ")";
            return false;
        }
        // This also refuses a ring that does not grow. With every ring a full cell wide, a cell
        // never borders one more than a level finer, which is all the stitching in build handles.
        if (r.halfWidth - inner < r.step) {
            error = which + ": it must be at least one of its cells wide";
            return false;
        }
        inner = r.halfWidth;
    }
    if (inner != s.quads / 2) {
        error = "the last ring must reach the edge (half-width " + std::to_string(s.quads / 2) + ")";
        return false;
    }
    return true;
}

// Collects the mesh while build walks the cells. A vertex is made on the first request for its
// lattice point, so points inside coarse cells that are not asked for cost no vertex, only their
// entry in index. It refers to the layout without copying it, so the layout must outlive it.
struct Lattice {
    const GridLayout& layout;
    std::vector<std::int32_t> index;  // lattice point -> vertex, -1 before first use
    std::vector<Vec3> positions, normals;
    std::vector<Vec2> uvs;
    std::vector<std::uint32_t> tris;

    explicit Lattice(const GridLayout& s)
        : layout(s), index(static_cast<size_t>(s.quads + 1) * static_cast<size_t>(s.quads + 1), -1) {}

    std::uint32_t at(int ix, int iz) {
        const int n = layout.quads + 1;
        std::int32_t& slot = index[static_cast<size_t>(iz) * static_cast<size_t>(n) + static_cast<size_t>(ix)];
        if (slot < 0) {
            // Worked out in double and rounded once, so every vertex lands where a full-resolution
            // grid of the same size puts it.
            const double q = layout.quads, size = layout.size;
            const double fx = ix / q, fz = iz / q;
            // With size 40 and 160 quads, ix = 24 gives -20 + 40 * 24 / 160 = -14.
            positions.push_back({static_cast<float>(-size / 2 + size * ix / q), 0.0f,
                                 static_cast<float>(-size / 2 + size * iz / q)});
            normals.push_back(axis::up);
            uvs.push_back(layout.uvFromPlusCorner ? Vec2(static_cast<float>(1.0 - fx), static_cast<float>(1.0 - fz))
                                                : Vec2(static_cast<float>(fx), static_cast<float>(fz)));
            slot = static_cast<std::int32_t>(positions.size() - 1);
        }
        return static_cast<std::uint32_t>(slot);
    }
    void tri(std::uint32_t a, std::uint32_t b, std::uint32_t c) { tris.insert(tris.end(), {a, b, c}); }
};

}  // namespace

std::shared_ptr<Mesh> GridMesh::build(const GridLayout& layout, std::string& error) {
    if (!checkRings(layout, error)) return nullptr;
    const int q = layout.quads;
    Lattice lat(layout);

    if (layout.rings.empty()) {
        // Row by row, vertices first, the way a grid has always been laid out.
        for (int iz = 0; iz <= q; ++iz)
            for (int ix = 0; ix <= q; ++ix) lat.at(ix, iz);
        for (int iz = 0; iz < q; ++iz)
            for (int ix = 0; ix < q; ++ix) {
                // The vertices all exist by now, so at only looks them up; point (ix, iz) is
                // vertex iz * (q + 1) + ix.
                const std::uint32_t a = lat.at(ix, iz), b = lat.at(ix + 1, iz);
                const std::uint32_t c = lat.at(ix, iz + 1), d = lat.at(ix + 1, iz + 1);
                // Clockwise from above: (a, c, b) and (b, c, d).
                lat.tri(a, c, b);
                lat.tri(b, c, d);
            }
    } else {
        const int centre = q / 2;
        // The ring of a lattice cell, by the Chebyshev distance of its centre from the middle.
        auto ringOfCell = [&layout, centre](int ix, int iz) {
            // A cell's centre lies at a half, so it never falls on a ring edge. Along x, with
            // centre 80 and a first half-width of 24, cell 103 has distance 23.5 and is in ring 0,
            // while cell 104 has 24.5 and is in the next.
            const double d = std::max(std::abs(ix + 0.5 - centre), std::abs(iz + 0.5 - centre));
            for (size_t k = 0; k < layout.rings.size(); ++k)
                if (d < layout.rings[k].halfWidth) return static_cast<int>(k);
            return static_cast<int>(layout.rings.size()) - 1;
        };
        auto stepAcross = [&](int ix, int iz) {  // the step of the lattice cell (ix, iz); 0 outside
            if (ix < 0 || iz < 0 || ix >= q || iz >= q) return 0;
            return layout.rings[static_cast<size_t>(ringOfCell(ix, iz))].step;
        };
        for (size_t k = 0; k < layout.rings.size(); ++k) {
            const int s = layout.rings[k].step;
            for (int iz = 0; iz < q; iz += s)
                for (int ix = 0; ix < q; ix += s) {
                    // One fine cell at the corner decides for the whole s × s cell, because ring
                    // edges fall on multiples of s.
                    if (ringOfCell(ix, iz) != static_cast<int>(k)) continue;
                    // h is the step of the next finer ring; it is 0 when s is 1, where the s > 1
                    // tests skip the search. With centre 80 and rings starting [1, 24], [2, 40],
                    // cell (104, 80) has s = 2 and h = 1; the cell across its -x edge, (103, 81),
                    // has step 1, so left is true.
                    const int h = s / 2;
                    // A finer neighbour across an edge puts a vertex in that edge's middle.
                    const bool left = s > 1 && stepAcross(ix - 1, iz + h) == h;
                    const bool top = s > 1 && stepAcross(ix + h, iz + s) == h;
                    const bool right = s > 1 && stepAcross(ix + s, iz + h) == h;
                    const bool bottom = s > 1 && stepAcross(ix + h, iz - 1) == h;
                    if (!(left || top || right || bottom)) {
                        const std::uint32_t a = lat.at(ix, iz), b = lat.at(ix + s, iz);
                        const std::uint32_t c = lat.at(ix, iz + s), d = lat.at(ix + s, iz + s);
                        lat.tri(a, c, b);
                        lat.tri(b, c, d);
                        continue;
                    }
                    // A fan from the cell's middle round its edge, in the same turning sense as
                    // (a, c, b): up the -x edge, along +z, down the +x edge, back along -z.
                    std::uint32_t ring[8];
                    // The finer area is one square, so a cell meets it along one edge at most: n
                    // ends at 5 and the fan has five triangles. Cells diagonal to its corners
                    // touch it at a point only and were drawn above as two.
                    int n = 0;
                    ring[n++] = lat.at(ix, iz);
                    if (left) ring[n++] = lat.at(ix, iz + h);
                    ring[n++] = lat.at(ix, iz + s);
                    if (top) ring[n++] = lat.at(ix + h, iz + s);
                    ring[n++] = lat.at(ix + s, iz + s);
                    if (right) ring[n++] = lat.at(ix + s, iz + h);
                    ring[n++] = lat.at(ix + s, iz);
                    if (bottom) ring[n++] = lat.at(ix + h, iz);
                    const std::uint32_t middle = lat.at(ix + h, iz + h);
                    for (int i = 0; i < n; ++i) lat.tri(middle, ring[i], ring[(i + 1) % n]);
                }
        }
    }

    auto m = std::make_shared<Mesh>();
    m->name = "grid";
    m->setPositions(std::move(lat.positions));
    m->setNormals(std::move(lat.normals));
    m->setUvs(std::move(lat.uvs));
    m->setIndices(std::move(lat.tris));
    return m;
}

bool GridMesh::parse(const std::string& text, GridLayout& out, std::string& error) {
    using J = JsonDocument;
    json j;
    if (!J::parse(text, j, error)) return false;
    if (!j.is_object()) {
        error = "not a JSON object";
        return false;
    }
    // Filled apart from out, which keeps its old content on failure. Keys absent from the file
    // leave the defaults.
    GridLayout s;
    for (const auto& [key, v] : j.items()) {
        // Stays false for an unknown key, and for rings that are not an array, so both end as a
        // bad setting.
        bool ok = false;
        if (key == "size") {
            ok = J::number(&v, s.size);
        } else if (key == "quads") {
            ok = J::whole(&v, 1, kMaxQuads, s.quads);
        } else if (key == "uvOrigin") {
            std::string corner;
            ok = J::text(&v, corner) && (corner == "-x-z" || corner == "+x+z");
            s.uvFromPlusCorner = corner == "+x+z";
        } else if (key == "rings" && v.is_array()) {
            ok = true;
            for (const auto& r : v) {
                GridLayout::Ring ring{};
                if (!r.is_array() || r.size() != 2 || !J::whole(&r[0], 1, kMaxQuads, ring.step) ||
                    !J::whole(&r[1], 1, kMaxQuads, ring.halfWidth)) {
                    error = "each ring is [step, half-width], two whole numbers 1.." + std::to_string(kMaxQuads);
                    return false;
                }
                s.rings.push_back(ring);
            }
        }
        if (!ok) {
            error = "bad setting \"" + key + "\"";
            return false;
        }
    }
    out = std::move(s);
    return true;
}

std::shared_ptr<Mesh> GridMesh::load(const std::string& path, std::string& error) {
    std::string text;
    if (!WholeFile::read(path, text)) {
        error = "'" + path + "' cannot be read";
        return nullptr;
    }
    GridLayout layout;
    std::string why;
    std::shared_ptr<Mesh> mesh;
    if (parse(text, layout, why)) mesh = build(layout, why);
    if (!mesh) {
        error = "'" + path + "': " + why;
        return nullptr;
    }
    // A path of maps/sea.grid names the mesh sea.grid; a path with no slash is used whole.
    const size_t slash = path.find_last_of('/');
    mesh->name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    return mesh;
}

}  // namespace eng
