#include "engine/render/MeshPrimitives.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

struct Builder {
    std::vector<Vec3> p, n;
    std::vector<Vec2> uv;
    std::vector<std::uint32_t> idx;

    std::uint32_t vertex(const Vec3& pos, const Vec3& normal, const Vec2& t) {
        p.push_back(pos);
        n.push_back(normal);
        uv.push_back(t);
        return static_cast<std::uint32_t>(p.size() - 1);
    }
    void tri(std::uint32_t a, std::uint32_t b, std::uint32_t c) { idx.insert(idx.end(), {a, b, c}); }
    std::shared_ptr<Mesh> done(const char* name) {
        auto m = std::make_shared<Mesh>();
        m->name = name;
        m->setPositions(std::move(p));
        m->setNormals(std::move(n));
        m->setUvs(std::move(uv));
        m->setIndices(std::move(idx));
        return m;
    }
};

// A direction round the y axis: 0 degrees is +z, 90 is +x (a positive turn swings +z to +x).
Vec3 around(float deg) { return {std::sin(deg * kDegToRad), 0.0f, std::cos(deg * kDegToRad)}; }

// Rows of vertices that wind round the y axis with u growing with the angle. Seen from outside, u
// then grows to the viewer's left, so each quad is split as (b, d, c) and (b, c, a).
void stitchRows(Builder& b, std::uint32_t first, int segments, int rows, bool bottomPole, bool topPole) {
    const std::uint32_t stride = static_cast<std::uint32_t>(segments + 1);
    for (int j = 0; j + 1 < rows; ++j)
        for (int i = 0; i < segments; ++i) {
            const std::uint32_t a = first + static_cast<std::uint32_t>(j) * stride + static_cast<std::uint32_t>(i);
            const std::uint32_t bb = a + 1, c = a + stride, d = c + 1;
            // At a pole one of the two triangles has no area; leave it out.
            if (!(topPole && j + 2 == rows)) b.tri(bb, d, c);
            if (!(bottomPole && j == 0)) b.tri(bb, c, a);
        }
}

}  // namespace

std::shared_ptr<Mesh> MeshPrimitives::plane(float width, float depth, int quadsX, int quadsZ) {
    quadsX = std::max(1, quadsX);
    quadsZ = std::max(1, quadsZ);
    Builder b;
    for (int z = 0; z <= quadsZ; ++z)
        for (int x = 0; x <= quadsX; ++x) {
            const float u = static_cast<float>(x) / static_cast<float>(quadsX);
            const float v = static_cast<float>(z) / static_cast<float>(quadsZ);
            b.vertex({(u - 0.5f) * width, 0.0f, (v - 0.5f) * depth}, axis::up, {u, v});
        }
    const std::uint32_t stride = static_cast<std::uint32_t>(quadsX + 1);
    for (int z = 0; z < quadsZ; ++z)
        for (int x = 0; x < quadsX; ++x) {
            const std::uint32_t p00 = static_cast<std::uint32_t>(z) * stride + static_cast<std::uint32_t>(x);
            const std::uint32_t p10 = p00 + 1, p01 = p00 + stride, p11 = p01 + 1;
            b.tri(p00, p01, p11);
            b.tri(p00, p11, p10);
        }
    return b.done("plane");
}

std::shared_ptr<Mesh> MeshPrimitives::box(const Vec3& size) {
    Builder b;
    const Vec3 h = size * 0.5f;
    // Normal and the face's up as seen from outside; its right is cross(normal, up).
    const std::pair<Vec3, Vec3> faces[6] = {
        {{1, 0, 0}, {0, 1, 0}}, {{-1, 0, 0}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}},
        {{0, -1, 0}, {0, 0, -1}}, {{0, 0, 1}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}},
    };
    for (const auto& [n, v] : faces) {
        const Vec3 u = glm::cross(n, v);
        const Vec3 c = n * h, du = u * h, dv = v * h;
        const std::uint32_t bl = b.vertex(c - du - dv, n, {0, 0});
        const std::uint32_t tl = b.vertex(c - du + dv, n, {0, 1});
        const std::uint32_t tr = b.vertex(c + du + dv, n, {1, 1});
        const std::uint32_t br = b.vertex(c + du - dv, n, {1, 0});
        b.tri(bl, tl, tr);
        b.tri(bl, tr, br);
    }
    return b.done("box");
}

std::shared_ptr<Mesh> MeshPrimitives::sphere(float radius, int segments, int rings) {
    segments = std::max(3, segments);
    rings = std::max(2, rings);
    Builder b;
    for (int j = 0; j <= rings; ++j) {
        const float lat = -90.0f + 180.0f * static_cast<float>(j) / static_cast<float>(rings);
        for (int i = 0; i <= segments; ++i) {
            const float lon = 360.0f * static_cast<float>(i) / static_cast<float>(segments);
            const Vec3 n = around(lon) * std::cos(lat * kDegToRad) + axis::up * std::sin(lat * kDegToRad);
            b.vertex(n * radius, n, {static_cast<float>(i) / static_cast<float>(segments),
                                     static_cast<float>(j) / static_cast<float>(rings)});
        }
    }
    stitchRows(b, 0, segments, rings + 1, true, true);
    return b.done("sphere");
}

std::shared_ptr<Mesh> MeshPrimitives::cylinder(float radius, float height, int segments) {
    segments = std::max(3, segments);
    Builder b;
    const float hh = height * 0.5f;
    for (int j = 0; j <= 1; ++j)
        for (int i = 0; i <= segments; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(segments);
            const Vec3 n = around(360.0f * u);
            b.vertex(n * radius + axis::up * (j ? hh : -hh), n, {u, static_cast<float>(j)});
        }
    stitchRows(b, 0, segments, 2, false, false);
    for (int cap = 0; cap < 2; ++cap) {
        const Vec3 n = cap ? axis::up : -axis::up;
        const std::uint32_t centre = b.vertex(n * hh, n, {0.5f, 0.5f});
        const std::uint32_t ring = static_cast<std::uint32_t>(b.p.size());
        for (int i = 0; i <= segments; ++i) {
            const Vec3 d = around(360.0f * static_cast<float>(i) / static_cast<float>(segments));
            b.vertex(d * radius + n * hh, n, {0.5f + d.x * 0.5f, 0.5f + d.z * 0.5f});
        }
        for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(segments); ++i) {
            if (cap) b.tri(centre, ring + i, ring + i + 1);
            else b.tri(centre, ring + i + 1, ring + i);
        }
    }
    return b.done("cylinder");
}

std::shared_ptr<Mesh> MeshPrimitives::capsule(float radius, float height, int segments, int rings) {
    segments = std::max(3, segments);
    rings = std::max(1, rings);
    height = std::max(height, radius * 2.0f);
    const float half = height * 0.5f - radius;  // centre of each hemisphere above or below 0
    Builder b;
    int rows = 0;
    // Lower hemisphere from its pole to the equator, then the upper from its equator to the pole;
    // the two equator rows make the straight middle.
    for (int hemi = 0; hemi < 2; ++hemi)
        // A capsule as tall as it is wide is a sphere: one equator row only.
        for (int j = (hemi == 1 && half <= 0) ? 1 : 0; j <= rings; ++j, ++rows) {
            const float lat = hemi == 0 ? -90.0f + 90.0f * static_cast<float>(j) / static_cast<float>(rings)
                                        : 90.0f * static_cast<float>(j) / static_cast<float>(rings);
            const float yc = hemi == 0 ? -half : half;
            for (int i = 0; i <= segments; ++i) {
                const float u = static_cast<float>(i) / static_cast<float>(segments);
                const Vec3 n = around(360.0f * u) * std::cos(lat * kDegToRad) + axis::up * std::sin(lat * kDegToRad);
                const Vec3 pos = n * radius + axis::up * yc;
                b.vertex(pos, n, {u, height > 0 ? pos.y / height + 0.5f : 0.5f});
            }
        }
    stitchRows(b, 0, segments, rows, true, true);
    return b.done("capsule");
}

}  // namespace eng
