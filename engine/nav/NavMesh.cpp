/*
 * Turns a triangle soup into a Detour navigation mesh and answers path queries on it. The build
 * marks which triangles are floor, has Recast voxelise them and reduce the voxels to polygons,
 * then packs those into a single Detour tile with a query object. Only a build that succeeds to
 * the end installs its result, and the queries check for that first. Each query snaps its input
 * points to nearby polygons before asking Detour for anything, because Detour works from polygon
 * references and not from bare positions.
 */
#include "engine/nav/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
// Sizes the stack buffers in findPath, and so limits both the polygons a path may cross and the
// corners it may have.
constexpr int kMaxPolys = 512;
constexpr unsigned short kWalkFlag = 1;  // Detour's default filter refuses polygons without flags
// Half extents of the search box round an agent's feet: 2 units to each side, 4 up and down.
const float kAgentReach[3] = {2, 4, 2};
}  // namespace

// Owns the Detour objects. The query refers to the mesh, so it is freed first. Both free functions
// accept null, which lets a half-built Impl be destroyed.
struct NavMesh::Impl {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;
    int polys = 0;
    ~Impl() {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }
    // Returns 0 and leaves out untouched when no polygon is in reach. Detour reports success even
    // when it finds nothing, hence the separate test of ref. Passing &p.x relies on Vec3 being
    // three floats in a row.
    dtPolyRef nearest(const Vec3& p, const float* reach, Vec3& out) const {
        dtPolyRef ref = 0;
        float pt[3];
        if (dtStatusFailed(query->findNearestPoly(&p.x, reach, &filter, &ref, pt)) || !ref) return 0;
        out = Vec3(pt[0], pt[1], pt[2]);
        return ref;
    }
};

void NavGeometry::add(const std::vector<Vec3>& localVertices, const std::vector<int>& triangles, const Mat4& toWorld,
                      bool isWalkable) {
    // Indices are local to each call and are shifted by the vertices already stored: with 4
    // present, triangle 0, 1, 2 becomes 4, 5, 6.
    const int base = static_cast<int>(vertices.size());
    const int n = static_cast<int>(localVertices.size());
    for (const Vec3& v : localVertices) vertices.push_back(Vec3(toWorld * Vec4(v, 1.0f)));
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;  // bad index: the triangle is left out
        indices.insert(indices.end(), {base + a, base + b, base + c});
        // Pushed only together with three indices, so that entry t always belongs to triangle t.
        walkable.push_back(isWalkable ? 1 : 0);
    }
}

void NavGeometry::addBox(const Vec3& size, const Mat4& toWorld, bool isWalkable) {
    const Vec3 h = size * 0.5f;
    std::vector<Vec3> v;
    // The bits of i choose the signs of x, y and z: corner 5 (binary 101) is +x, -y, +z. Corners
    // 2, 3, 6 and 7 therefore form the top, which is listed first in the table below.
    for (int i = 0; i < 8; ++i) v.push_back({(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z});
    // Top and the four sides; the bottom sits on whatever is below and adds nothing.
    const std::vector<int> tris = {2, 3, 7, 2, 7, 6,  0, 1, 3, 0, 3, 2,  4, 6, 7, 4, 7, 5,
                                   0, 2, 6, 0, 6, 4,  1, 5, 7, 1, 7, 3};
    const size_t first = triangleCount();
    add(v, tris, toWorld, isWalkable);
    // Only the top may be walked on; the walls are steep anyway but stay walls if the box is tilted.
    for (size_t t = first + 2; t < triangleCount(); ++t) walkable[t] = 0;
}

NavMesh::NavMesh() = default;
NavMesh::~NavMesh() = default;

bool NavMesh::ready() const { return impl_ && impl_->query; }
int NavMesh::polygonCount() const { return impl_ ? impl_->polys : 0; }

// Drops the old mesh before anything else, so after a failure ready() is false and queries find
// nothing.
bool NavMesh::build(const NavGeometry& g, const NavMeshSettings& s, std::string& error) {
    impl_.reset();
    if (g.triangleCount() == 0) {
        error = "no geometry to build a navigation mesh from";
        return false;
    }
    const int nv = static_cast<int>(g.vertices.size());
    const int nt = static_cast<int>(g.triangleCount());
    const float* verts = &g.vertices[0].x;

    rcConfig cfg{};
    cfg.cs = std::clamp(s.cellSize, 0.05f, 2.0f);
    cfg.ch = std::clamp(s.cellHeight, 0.05f, 2.0f);
    cfg.walkableSlopeAngle = std::clamp(s.agentMaxSlope, 0.0f, 90.0f);
    // Recast wants these in whole cells. Height and radius round up and climb rounds down, so
    // rounding never grants an agent more than its settings: a climb of 0.9 at cell height 0.2 is
    // 4.5, taken as 4, and a radius of 0.5 at cell size 0.3 is 1.67, taken as 2.
    cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(s.agentHeight / cfg.ch)));
    cfg.walkableClimb = std::max(0, static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch)));
    cfg.walkableRadius = std::max(0, static_cast<int>(std::ceil(s.agentRadius / cfg.cs)));
    // 12 world units expressed in cells, for example 24 at a cell size of 0.5.
    cfg.maxEdgeLen = static_cast<int>(12 / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Region areas are counted in cells: isolated regions under 64 cells are dropped, and those
    // under 400 are merged into a neighbour where possible.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcBounds(verts, nv, cfg.bmin, cfg.bmax);
    // Headroom above the highest floor, so agents standing there have a voxel column to stand in,
    // and a cell round the sides, so that flat or thin geometry still makes a grid of some width.
    cfg.bmax[1] += s.agentHeight;
    for (int axis : {0, 2}) {
        cfg.bmin[axis] -= cfg.cs;
        cfg.bmax[axis] += cfg.cs;
    }
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // Limits the grid to 16 million columns before it is allocated. The product is taken in 64
    // bits because it could overflow an int.
    if (static_cast<long long>(cfg.width) * cfg.height > 4000LL * 4000LL) {
        error = "navigation geometry too large for its cell size";
        return false;
    }

    // Floor is decided here, for either winding; Recast's own test wants one winding only.
    std::vector<unsigned char> areas(static_cast<size_t>(nt), RC_NULL_AREA);
    // The y part of a unit normal is the cosine of the slope, so a 45 degree limit needs at least
    // about 0.707. Triangles that fail keep RC_NULL_AREA; they are still rasterised and so still
    // block.
    const float minUp = std::cos(cfg.walkableSlopeAngle * kDegToRad);
    for (int t = 0; t < nt; ++t) {
        if (!g.walkable[static_cast<size_t>(t)]) continue;
        const Vec3& a = g.vertices[static_cast<size_t>(g.indices[3 * static_cast<size_t>(t)])];
        const Vec3& b = g.vertices[static_cast<size_t>(g.indices[3 * static_cast<size_t>(t) + 1])];
        const Vec3& c = g.vertices[static_cast<size_t>(g.indices[3 * static_cast<size_t>(t) + 2])];
        const Vec3 n = glm::cross(b - a, c - a);
        const float len = glm::length(n);
        // The length test keeps degenerate triangles from dividing by zero, and abs accepts a
        // normal that points down.
        if (len > 1e-12f && std::abs(n.y) / len >= minUp) areas[static_cast<size_t>(t)] = RC_WALKABLE_AREA;
    }

    rcContext ctx(false);
    // Holds the intermediate Recast results so that every return below frees them.
    struct Parts {
        rcHeightfield* solid = rcAllocHeightfield();
        rcCompactHeightfield* chf = rcAllocCompactHeightfield();
        rcContourSet* cset = rcAllocContourSet();
        rcPolyMesh* pmesh = rcAllocPolyMesh();
        rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
        ~Parts() {
            rcFreeHeightField(solid);
            rcFreeCompactHeightfield(chf);
            rcFreeContourSet(cset);
            rcFreePolyMesh(pmesh);
            rcFreePolyMeshDetail(dmesh);
        }
    } p;
    bool ok = rcCreateHeightfield(&ctx, *p.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch) &&
              rcRasterizeTriangles(&ctx, verts, nv, g.indices.data(), areas.data(), nt, *p.solid, cfg.walkableClimb);
    if (ok) {
        // The order matters: the first filter can make low steps walkable again, and the next two
        // then remove ledges and places without headroom, including among those.
        rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *p.solid);
        rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *p.solid);
        rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *p.solid);
        // Each stage reads what the one before produced, and the chain stops at the first failure.
        // Erosion comes before the regions, so the polygons already keep the agent's radius from
        // walls and a path can treat the agent as a point.
        ok = rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *p.solid, *p.chf) &&
             rcErodeWalkableArea(&ctx, cfg.walkableRadius, *p.chf) && rcBuildDistanceField(&ctx, *p.chf) &&
             rcBuildRegions(&ctx, *p.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea) &&
             rcBuildContours(&ctx, *p.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *p.cset) &&
             rcBuildPolyMesh(&ctx, *p.cset, cfg.maxVertsPerPoly, *p.pmesh) &&
             rcBuildPolyMeshDetail(&ctx, *p.pmesh, *p.chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *p.dmesh);
    }
    if (!ok) {
        error = "the navigation mesh could not be built from this geometry";
        return false;
    }
    if (p.pmesh->npolys == 0) {
        error = "the navigation geometry has no walkable surface wide enough for an agent";
        return false;
    }
    // Recast leaves the polygon flags to the caller; without this step the filter would reject
    // every polygon.
    for (int i = 0; i < p.pmesh->npolys; ++i) p.pmesh->flags[i] = p.pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

    dtNavMeshCreateParams params{};
    params.verts = p.pmesh->verts;
    params.vertCount = p.pmesh->nverts;
    params.polys = p.pmesh->polys;
    params.polyAreas = p.pmesh->areas;
    params.polyFlags = p.pmesh->flags;
    params.polyCount = p.pmesh->npolys;
    params.nvp = p.pmesh->nvp;
    params.detailMeshes = p.dmesh->meshes;
    params.detailVerts = p.dmesh->verts;
    params.detailVertsCount = p.dmesh->nverts;
    params.detailTris = p.dmesh->tris;
    params.detailTriCount = p.dmesh->ntris;
    // These three are in world units, unlike their counterparts in cfg, which are in cells.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    rcVcopy(params.bmin, p.pmesh->bmin);
    rcVcopy(params.bmax, p.pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        error = "the navigation mesh data could not be made";
        return false;
    }
    // Kept local until the query is ready, so an early return destroys it and leaves impl_ empty.
    auto impl = std::make_unique<Impl>();
    impl->mesh = dtAllocNavMesh();
    if (!impl->mesh || dtStatusFailed(impl->mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        if (!impl->mesh) dtFree(data);
        error = "the navigation mesh could not be set up";
        return false;
    }
    impl->query = dtAllocNavMeshQuery();
    // 2048 is the number of search nodes. A search that runs out of them ends with a partial path,
    // which findPath handles like an unreachable destination.
    if (!impl->query || dtStatusFailed(impl->query->init(impl->mesh, 2048))) {
        error = "the navigation query could not be set up";
        return false;
    }
    impl->polys = p.pmesh->npolys;
    impl_ = std::move(impl);
    return true;
}

bool NavMesh::closestPoint(const Vec3& p, const Vec3& reach, Vec3& out) const {
    if (!ready()) return false;
    return impl_->nearest(p, &reach.x, out) != 0;
}

// Finds a corridor of polygons first and then pulls a straight line through it to get the corners.
// The corners stay empty on failure. The destination may lie further off the mesh (5 sideways, 10
// vertically) than the start.
bool NavMesh::findPath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners) const {
    corners.clear();
    if (!ready()) return false;
    Vec3 start, end;
    const float destReach[3] = {5, 10, 5};
    dtPolyRef startRef = impl_->nearest(from, kAgentReach, start);
    dtPolyRef endRef = impl_->nearest(to, destReach, end);
    if (!startRef || !endRef) return false;
    dtPolyRef polys[kMaxPolys];
    int npolys = 0;
    const dtNavMeshQuery& q = *impl_->query;
    if (dtStatusFailed(q.findPath(startRef, endRef, &start.x, &end.x, &impl_->filter, polys, &npolys, kMaxPolys)) ||
        npolys == 0)
        return false;
    // Out of reach: aim for the nearest point of the last polygon the search got to.
    if (polys[npolys - 1] != endRef) {
        float onLast[3];
        if (dtStatusSucceed(q.closestPointOnPoly(polys[npolys - 1], &end.x, onLast, nullptr)))
            end = Vec3(onLast[0], onLast[1], onLast[2]);
    }
    float straight[3 * kMaxPolys];
    int n = 0;
    // Start and end count as corners too, so a clear straight walk normally gives n = 2.
    if (dtStatusFailed(q.findStraightPath(&start.x, &end.x, polys, npolys, straight, nullptr, nullptr, &n, kMaxPolys)) ||
        n == 0)
        return false;
    for (int i = 0; i < n; ++i) corners.emplace_back(straight[3 * i], straight[3 * i + 1], straight[3 * i + 2]);
    return true;
}

// Without a mesh the move is unrestricted and returns to; with a mesh but no polygon near from,
// the agent stays where it is.
Vec3 NavMesh::moveAlong(const Vec3& from, const Vec3& to) const {
    if (!ready()) return to;
    Vec3 start;
    dtPolyRef ref = impl_->nearest(from, kAgentReach, start);
    if (!ref) return from;
    float result[3];
    dtPolyRef visited[16];
    int nvisited = 0;
    if (dtStatusFailed(impl_->query->moveAlongSurface(ref, &start.x, &to.x, &impl_->filter, result, visited, &nvisited, 16)) ||
        nvisited == 0)
        return from;
    // moveAlongSurface does not fit the result to the surface height, so the height is read from
    // the polygon where the move ended, the last one visited. If that fails, the y it returned
    // stands.
    float h = result[1];
    if (dtStatusSucceed(impl_->query->getPolyHeight(visited[nvisited - 1], result, &h))) result[1] = h;
    return Vec3(result[0], result[1], result[2]);
}

}  // namespace eng
