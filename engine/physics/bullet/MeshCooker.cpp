/*
 * Turns a mesh and a scale into Bullet collision shapes: a triangle mesh or a convex hull. For
 * triangles, positions are scaled and checked, unusable triangles dropped, and a flat rectangular
 * sheet reduced to two triangles; anything else is copied as it is. The Bullet shape is built
 * last, because it reads the CookedMesh's own arrays in place. uvAt() later turns a hit on that
 * shape into a texture coordinate. Failure returns null with the error text set.
 */
#include "engine/physics/bullet/MeshCooker.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/physics/bullet/Convert.h"

namespace eng::physics {

namespace {

struct Triangle {
    std::uint32_t i0, i1, i2;
};

// Triangles whose indices are in range and whose area is not zero.
std::vector<Triangle> usableTriangles(const PhysicsMesh& m, const std::vector<Vec3>& pts, int& skipped) {
    std::vector<Triangle> out;
    skipped = 0;
    const size_t n = pts.size();
    // A trailing partial triangle is left out and not counted: 7 indices give two triangles.
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        Triangle tri{m.indices[t], m.indices[t + 1], m.indices[t + 2]};
        // Must come before the area test, which reads the points through these indices.
        if (tri.i0 >= n || tri.i1 >= n || tri.i2 >= n) { ++skipped; continue; }
        Vec3 c = glm::cross(pts[tri.i1] - pts[tri.i0], pts[tri.i2] - pts[tri.i0]);
        // The cross product's length is twice the area. Written as a negated test so that NaN is
        // skipped too.
        if (!(glm::dot(c, c) > 0)) { ++skipped; continue; }
        out.push_back(tri);
    }
    return out;
}

bool allFinite(const std::vector<Vec3>& pts) {
    return std::all_of(pts.begin(), pts.end(), [](const Vec3& p) { return finite(p); });
}

// The rectangle a flat mesh tiles, with the linear map from (x, z) to texture coordinates.
struct Sheet {
    float y = 0, minX = 0, maxX = 0, minZ = 0, maxZ = 0;
    Vec2 uvOrigin{0};       // at (minX, minZ)
    Vec2 uvPerX{0}, uvPerZ{0};
};

// True when the triangles lie in one horizontal plane, wind the same way, share every inner edge
// with exactly one neighbour, cover the bounding rectangle's area exactly, and carry texture
// coordinates that are linear in x and z. Those together mean the rectangle is tiled with
// neither holes nor overlaps, so two triangles answer every ray the same way.
bool findSheet(const std::vector<Vec3>& pts, const std::vector<Vec2>& uvs,
               const std::vector<Triangle>& tris, Sheet& s) {
    if (tris.empty()) return false;
    // Bounds start from a used vertex and grow over used ones only, so stray positions cannot
    // widen the rectangle.
    s.y = pts[tris[0].i0].y;
    s.minX = s.maxX = pts[tris[0].i0].x;
    s.minZ = s.maxZ = pts[tris[0].i0].z;
    for (const auto& t : tris) {
        for (std::uint32_t i : {t.i0, t.i1, t.i2}) {
            s.minX = std::min(s.minX, pts[i].x);
            s.maxX = std::max(s.maxX, pts[i].x);
            s.minZ = std::min(s.minZ, pts[i].z);
            s.maxZ = std::max(s.maxZ, pts[i].z);
        }
    }
    const float extent = std::max({s.maxX - s.minX, s.maxZ - s.minZ, 1e-6f});
    // Grows with size and height, as floats get coarser further out: a 10 m sheet at y = 0 may be
    // off by 0.00001 m.
    const float flatTol = 1e-6f * std::max(extent, std::fabs(s.y) + 1.0f);
    const float rectArea = (s.maxX - s.minX) * (s.maxZ - s.minZ);
    if (!(rectArea > 0)) return false;

    double area = 0;
    int winding = 0;
    for (const auto& t : tris) {
        const Vec3 &a = pts[t.i0], &b = pts[t.i1], &c = pts[t.i2];
        if (std::fabs(a.y - s.y) > flatTol || std::fabs(b.y - s.y) > flatTol || std::fabs(c.y - s.y) > flatTol) return false;
        // Twice the signed area seen along y, in double to limit rounding; its sign is the
        // winding.
        double cross = double(b.x - a.x) * double(c.z - a.z) - double(b.z - a.z) * double(c.x - a.x);
        int sign = cross > 0 ? 1 : (cross < 0 ? -1 : 0);
        if (sign == 0) return false;
        if (winding == 0) winding = sign;
        if (sign != winding) return false;
        area += std::fabs(cross) * 0.5;
    }
    // A hole and an equal overlap would cancel out here, which is why the edges are checked as
    // well.
    if (std::fabs(area - rectArea) > 1e-5 * rectArea) return false;

    // Every edge is shared with one neighbour running the other way, or lies on the border.
    std::unordered_map<std::uint64_t, int> edges;
    // Packs a directed edge into one number, start vertex in the high half, so a to b and b to a
    // have different keys.
    auto key = [](std::uint32_t a, std::uint32_t b) { return (std::uint64_t(a) << 32) | b; };
    for (const auto& t : tris) {
        const std::uint32_t v[3] = {t.i0, t.i1, t.i2};
        for (int e = 0; e < 3; ++e) {
            std::uint32_t a = v[e], b = v[(e + 1) % 3];
            auto back = edges.find(key(b, a));
            // Opposite edges cancel. Triangles (0, 1, 2) and (0, 2, 3) cancel 2 to 0 against 0 to
            // 2, leaving the four outer edges. Matching is by index, so a seam with duplicated
            // vertices stays uncancelled and the mesh is kept as ordinary triangles.
            if (back != edges.end()) {
                if (--back->second == 0) edges.erase(back);
            } else {
                ++edges[key(a, b)];
            }
        }
    }
    const float edgeTol = 1e-6f * extent;
    auto onBorder = [&](const Vec3& p, const Vec3& q) {
        auto same = [&](float u, float w, float line) { return std::fabs(u - line) <= edgeTol && std::fabs(w - line) <= edgeTol; };
        return same(p.x, q.x, s.minX) || same(p.x, q.x, s.maxX) || same(p.z, q.z, s.minZ) || same(p.z, q.z, s.maxZ);
    };
    for (const auto& [k, count] : edges) {
        // A count above one means several triangles run along the same edge in the same direction,
        // so they overlap.
        if (count != 1) return false;
        if (!onBorder(pts[k >> 32], pts[k & 0xFFFFFFFFu])) return false;
    }

    if (uvs.empty()) return true;
    // The linear map from the first triangle, then every used vertex must agree with it.
    const Vec3 &a = pts[tris[0].i0], &b = pts[tris[0].i1], &c = pts[tris[0].i2];
    const Vec2 &ua = uvs[tris[0].i0], &ub = uvs[tris[0].i1], &uc = uvs[tris[0].i2];
    const float e1x = b.x - a.x, e1z = b.z - a.z, e2x = c.x - a.x, e2z = c.z - a.z;
    const float det = e1x * e2z - e2x * e1z;
    const Vec2 du1 = ub - ua, du2 = uc - ua;
    // Solve [du1 du2] = [uvPerX uvPerZ] * [[e1x e2x] [e1z e2z]].
    s.uvPerX = (du1 * e2z - du2 * e1z) / det;
    s.uvPerZ = (du2 * e1x - du1 * e2x) / det;
    auto mapped = [&](const Vec3& p) { return ua + s.uvPerX * (p.x - a.x) + s.uvPerZ * (p.z - a.z); };
    float uvRange = 1.0f;
    for (const auto& t : tris)
        for (std::uint32_t i : {t.i0, t.i1, t.i2}) uvRange = std::max({uvRange, std::fabs(uvs[i].x), std::fabs(uvs[i].y)});
    // Relative to the largest coordinate in use, since heavily tiled textures have large values:
    // coordinates up to 50 allow 0.001.
    const float uvTol = 2e-5f * uvRange;
    for (const auto& t : tris) {
        for (std::uint32_t i : {t.i0, t.i1, t.i2}) {
            Vec2 d = mapped(pts[i]) - uvs[i];
            if (std::fabs(d.x) > uvTol || std::fabs(d.y) > uvTol) return false;
        }
    }
    // The map was anchored at the first triangle's vertex; this moves it to the minimum corner.
    s.uvOrigin = mapped(Vec3(s.minX, s.y, s.minZ));
    return true;
}

// Bullet keeps pointers into m.vertices and m.indices rather than copies, so both must be complete
// before this call and must not be resized while the shape lives. The shape in turn points to
// m.arrays, which has to outlive it.
void buildShape(CookedMesh& m) {
    btIndexedMesh part;
    part.m_numTriangles = m.triangleCount();
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(m.indices.data());
    part.m_triangleIndexStride = 3 * sizeof(int);
    part.m_numVertices = static_cast<int>(m.vertices.size() / 3);
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(m.vertices.data());
    part.m_vertexStride = 3 * sizeof(btScalar);
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    m.arrays = std::make_unique<btTriangleIndexVertexArray>();
    m.arrays->addIndexedMesh(part, PHY_INTEGER);
    m.shape = std::make_unique<btBvhTriangleMeshShape>(m.arrays.get(), /*useQuantizedAabbCompression=*/true);
}

}  // namespace

// p must be in the cooked mesh's own scaled space, and triangle counts the cooked triangles, which
// differ from the source numbering once any were skipped or merged into a sheet.
Vec2 CookedMesh::uvAt(int triangle, const btVector3& p) const {
    if (uvs.empty() || triangle < 0 || triangle >= triangleCount()) return Vec2(0);
    if (flatSheet) return uvOrigin + uvPerX * p.x() + uvPerZ * p.z();
    const int i0 = indices[3 * triangle], i1 = indices[3 * triangle + 1], i2 = indices[3 * triangle + 2];
    auto vert = [&](int i) { return btVector3(vertices[3 * i], vertices[3 * i + 1], vertices[3 * i + 2]); };
    const btVector3 a = vert(i0), e0 = vert(i1) - a, e1 = vert(i2) - a, d = p - a;
    const btScalar d00 = e0.dot(e0), d01 = e0.dot(e1), d11 = e1.dot(e1);
    const btScalar d20 = d.dot(e0), d21 = d.dot(e1);
    const btScalar denom = d00 * d11 - d01 * d01;
    // The corners are in line, so no weights exist; the first corner's coordinate stands in.
    if (!(std::fabs(denom) > 0)) return uvs[i0];
    // Barycentric weights by dot products: with edges (1, 0, 0) and (0, 0, 1) and an offset of
    // (0.25, 0, 0.5), w1 is 0.25, w2 is 0.5 and the first corner gets the remaining 0.25.
    const btScalar w1 = (d11 * d20 - d01 * d21) / denom;
    const btScalar w2 = (d00 * d21 - d01 * d20) / denom;
    return uvs[i0] * (1 - w1 - w2) + uvs[i1] * w1 + uvs[i2] * w2;
}

std::unique_ptr<CookedMesh> cookTriangleMesh(const PhysicsMesh& mesh, const Vec3& scale,
                                             std::string& error, std::string& warning) {
    if (mesh.positions.empty() || mesh.indices.size() < 3) {
        error = "mesh has no triangles";
        return nullptr;
    }
    std::vector<Vec3> pts(mesh.positions.size());
    // Scaling comes first so that area and flatness are judged at the final size; a zero scale can
    // leave every triangle without area.
    for (size_t i = 0; i < pts.size(); ++i) pts[i] = mesh.positions[i] * scale;
    if (!allFinite(pts)) {
        error = "mesh has positions that are not finite numbers";
        return nullptr;
    }
    int skipped = 0;
    std::vector<Triangle> tris = usableTriangles(mesh, pts, skipped);
    if (tris.empty()) {
        error = "mesh has no triangle with valid indices and a non-zero area";
        return nullptr;
    }
    // Coordinates are looked up by position index, so the counts must match. A mismatch costs only
    // the coordinates, not the mesh.
    const bool hasUvs = !mesh.uvs.empty() && mesh.uvs.size() == mesh.positions.size();
    if (!mesh.uvs.empty() && !hasUvs)
        warning = "texture coordinates (" + std::to_string(mesh.uvs.size()) + ") do not match the positions (" +
                  std::to_string(mesh.positions.size()) + "); hits report none";
    if (skipped > 0 || mesh.indices.size() % 3 != 0)
        warning += std::string(warning.empty() ? "" : "; ") + std::to_string(skipped) +
                   " degenerate or out-of-range triangles skipped";
    static const std::vector<Vec2> noUvs;
    const std::vector<Vec2>& uvs = hasUvs ? mesh.uvs : noUvs;

    auto out = std::make_unique<CookedMesh>();
    Sheet sheet;
    if (findSheet(pts, uvs, tris, sheet)) {
        out->flatSheet = true;
        const Vec3 corners[4] = {{sheet.minX, sheet.y, sheet.minZ}, {sheet.maxX, sheet.y, sheet.minZ},
                                 {sheet.maxX, sheet.y, sheet.maxZ}, {sheet.minX, sheet.y, sheet.maxZ}};
        for (const Vec3& c : corners) {
            out->vertices.insert(out->vertices.end(), {c.x, c.y, c.z});
            if (hasUvs)
                out->uvs.push_back(sheet.uvOrigin + sheet.uvPerX * (c.x - sheet.minX) + sheet.uvPerZ * (c.z - sheet.minZ));
        }
        // The two triangles share the diagonal from corner 0 to corner 2 and have the same winding
        // whichever way the source was wound.
        out->indices = {0, 1, 2, 0, 2, 3};
        // Moves the anchor from the minimum corner to x = z = 0, so uvAt() can use the hit point
        // directly. With minX = -5, 0.1 per metre and u = 0 at that corner, u at x = 0 is 0.5.
        out->uvOrigin = sheet.uvOrigin - sheet.uvPerX * sheet.minX - sheet.uvPerZ * sheet.minZ;
        out->uvPerX = sheet.uvPerX;
        out->uvPerZ = sheet.uvPerZ;
    } else {
        out->vertices.reserve(pts.size() * 3);
        // Unused positions are copied too, so the triangle indices and texture coordinates still
        // line up.
        for (const Vec3& p : pts) out->vertices.insert(out->vertices.end(), {p.x, p.y, p.z});
        out->indices.reserve(tris.size() * 3);
        for (const auto& t : tris)
            out->indices.insert(out->indices.end(), {int(t.i0), int(t.i1), int(t.i2)});
        out->uvs = uvs;
    }
    buildShape(*out);
    return out;
}

// Builds the hull from the positions alone; the indices are only tested for being present. Four
// points are the fewest that can enclose a volume.
std::unique_ptr<btConvexHullShape> cookConvexHull(const PhysicsMesh& mesh, const Vec3& scale, std::string& error) {
    if (mesh.positions.size() < 4 || mesh.indices.size() < 3) {
        error = "mesh has no triangles";
        return nullptr;
    }
    auto hull = std::make_unique<btConvexHullShape>();
    // Inverted bounds, so the first point replaces both.
    Vec3 lo(INFINITY), hi(-INFINITY);
    for (const Vec3& p : mesh.positions) {
        Vec3 q = p * scale;
        if (!finite(q)) {
            error = "mesh has positions that are not finite numbers";
            return nullptr;
        }
        lo = glm::min(lo, q);
        hi = glm::max(hi, q);
        // False puts off the bounds update, which is then done once after the last point instead
        // of for each one.
        hull->addPoint(toBt(q), false);
    }
    const Vec3 size = hi - lo;
    // An extent of zero on any axis is refused: a horizontal plane of 2 by 2 m has size (2, 0, 2).
    if (!(size.x > 0 && size.y > 0 && size.z > 0)) {
        error = "mesh is flat and encloses no volume";
        return nullptr;
    }
    hull->recalcLocalAabb();
    // Drops the points that are not corners of the hull, which makes later collision queries
    // cheaper.
    hull->optimizeConvexHull();
    hull->setMargin(0.01f);
    return hull;
}

}  // namespace eng::physics
