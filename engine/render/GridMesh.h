#pragma once
// Flat grids made in code, for large surfaces such as a sea: size × size metres in the x-z plane
// facing +y, centred on the origin, on a lattice of quads × quads cells. Rings of coarser cells can
// surround a fine middle: each ring doubles the cell size of the one inside it, and the cells on
// the coarse side of a ring's inner edge also take the fine side's edge vertices, so the two meet
// at the same vertices with no T-junction: whatever a vertex stage does with a vertex, both sides
// do the same along their shared edge. Every vertex sits on the fine lattice and its uv is the
// same linear function of position as on the full-resolution grid.
//
// A ".grid" file describes one as JSON:
//   {"size": 40, "quads": 160, "rings": [[1, 24], [2, 40], [4, 64], [8, 80]], "uvOrigin": "+x+z"}
// "rings" lists [cell size in lattice cells, outer half-width in lattice cells] from the middle
// out; without it the grid is uniform. "uvOrigin" names the corner where uv is (0, 0):
// "-x-z" (default, like MeshPrimitives::plane) or "+x+z".

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Mesh.h"

namespace eng {

struct GridLayout {
    float size = 10;  // metres along x and along z, > 0
    int quads = 10;   // lattice cells along each side, 1..1024
    struct Ring {
        int step;       // cell size in lattice cells: 1 for the middle, then 2, 4, ...
        int halfWidth;  // outer edge, lattice cells from the centre
    };
    std::vector<Ring> rings;  // empty: one uniform ring of step 1 out to the edge
    bool uvFromPlusCorner = false;  // uv (0, 0) at the (+x, +z) corner instead of (-x, -z)
};

class GridMesh {
public:
    // Null with error set when the rings do not fit together: steps must start at 1 and double,
    // each ring's edges must fall on its own and the next ring's cells, each ring must be at least
    // one of its cells wide, and the last must reach the edge (quads / 2).
    static std::shared_ptr<Mesh> build(const GridLayout& layout, std::string& error);
    static bool parse(const std::string& json, GridLayout& out, std::string& error);
    // A ".grid" file; null with error set (naming the file) when it is missing or malformed.
    static std::shared_ptr<Mesh> load(const std::string& path, std::string& error);
};

}  // namespace eng
