// Grids made in code: the uniform grid lies where the grid files always put it, rings of coarser
// cells meet their neighbours at shared vertices (no crack, no T-junction), every vertex keeps the
// uv of the full-resolution grid, and rings that cannot fit together are refused.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <utility>

#include "engine/render/GridMesh.h"
#include "tests/engine/JsonVariants.h"
#include "tests/engine/io/TempFolder.h"

namespace eng {
namespace {

std::shared_ptr<Mesh> grid(const GridLayout& s) {
    std::string error;
    auto m = GridMesh::build(s, error);
    EXPECT_TRUE(m) << error;
    return m;
}

// Signed area in x-z of each triangle; clockwise from above (as every mesh winds) is negative.
double signedArea(const Vec3& a, const Vec3& b, const Vec3& c) {
    return 0.5 * (static_cast<double>(b.x - a.x) * (c.z - a.z) - static_cast<double>(b.z - a.z) * (c.x - a.x));
}

TEST(GridMesh, UniformGridHasTheLayoutOfTheOceanFiles) {
    // 40 m, 160 quads, uv (0, 0) at the (+x, +z) corner: vertex (ix, iz) at (-20 + ix/4, -20 + iz/4)
    // with uv (1 - ix/160, 1 - iz/160), row by row, two triangles a quad as (a, c, b), (b, c, d).
    auto m = grid({40, 160, {}, true});
    ASSERT_TRUE(m);
    ASSERT_EQ(m->vertexCount(), 161u * 161u);
    ASSERT_EQ(m->triangleCount(), 2u * 160u * 160u);
    for (const auto& [ix, iz] : {std::pair{0, 0}, std::pair{1, 0}, std::pair{37, 101}, std::pair{160, 160}}) {
        const size_t i = static_cast<size_t>(iz * 161 + ix);
        EXPECT_EQ(m->positions()[i], Vec3(-20.0f + static_cast<float>(ix) * 0.25f, 0, -20.0f + static_cast<float>(iz) * 0.25f));
        EXPECT_EQ(m->uvs()[i], Vec2(static_cast<float>(1.0 - ix / 160.0), static_cast<float>(1.0 - iz / 160.0)));
    }
    const std::vector<std::uint32_t> first(m->indices().begin(), m->indices().begin() + 6);
    EXPECT_EQ(first, (std::vector<std::uint32_t>{0, 161, 1, 1, 161, 162}));
}

TEST(GridMesh, RingsMeetWithoutCracksAndKeepTheUvOfTheFullGrid) {
    struct Row {
        const char* name;
        GridLayout layout;
    };
    const Row rows[] = {
        {"ocean", {40, 160, {{1, 32}, {2, 56}, {4, 80}}, true}},
        {"thin rings", {8, 16, {{1, 2}, {2, 4}, {4, 8}}, false}},
        {"one coarse ring", {10, 8, {{1, 2}, {2, 4}}, false}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        auto m = grid(r.layout);
        ASSERT_TRUE(m);
        ASSERT_TRUE(m->valid());
        const auto& p = m->positions();
        const auto& uv = m->uvs();
        const auto& idx = m->indices();
        const float half = r.layout.size / 2;

        // Each edge inside the grid belongs to two triangles; one that belongs to a single
        // triangle lies on the grid's border. A T-junction leaves a long edge and two short ones
        // with one triangle each inside the grid.
        std::map<std::pair<std::uint32_t, std::uint32_t>, int> edges;
        double area = 0;
        for (size_t t = 0; t < idx.size(); t += 3) {
            const double a = signedArea(p[idx[t]], p[idx[t + 1]], p[idx[t + 2]]);
            EXPECT_LT(a, 0) << "triangle " << t / 3 << " winds the wrong way or has no area";
            area += a;
            for (int e = 0; e < 3; ++e) {
                std::uint32_t u = idx[t + static_cast<size_t>(e)], v = idx[t + static_cast<size_t>((e + 1) % 3)];
                ++edges[{std::min(u, v), std::max(u, v)}];
            }
        }
        EXPECT_NEAR(-area, static_cast<double>(r.layout.size) * r.layout.size, 1e-3);
        auto onBorder = [half](const Vec3& a) { return std::fabs(std::fabs(a.x) - half) < 1e-5f || std::fabs(std::fabs(a.z) - half) < 1e-5f; };
        int open = 0;
        for (const auto& [e, n] : edges) {
            EXPECT_LE(n, 2);
            if (n == 1) {
                const Vec3 &a = p[e.first], &b = p[e.second];
                const bool border = onBorder(a) && onBorder(b) && (std::fabs(a.x - b.x) < 1e-5f || std::fabs(a.z - b.z) < 1e-5f);
                if (!border) ++open;
            }
        }
        EXPECT_EQ(open, 0) << "edges with one triangle inside the grid";

        // Fewer vertices than the full grid, each with the full grid's uv at its place.
        const size_t full = static_cast<size_t>(r.layout.quads + 1) * static_cast<size_t>(r.layout.quads + 1);
        EXPECT_LT(m->vertexCount(), full);
        for (size_t i = 0; i < p.size(); ++i) {
            const float fx = (p[i].x + half) / r.layout.size, fz = (p[i].z + half) / r.layout.size;
            const Vec2 want = r.layout.uvFromPlusCorner ? Vec2(1 - fx, 1 - fz) : Vec2(fx, fz);
            ASSERT_NEAR(uv[i].x, want.x, 1e-6f) << "vertex " << i;
            ASSERT_NEAR(uv[i].y, want.y, 1e-6f) << "vertex " << i;
        }
    }
}

TEST(GridMesh, RingsThatDoNotFitAreRefused) {
    struct Row {
        const char* name;
        GridLayout layout;
        const char* says;
    };
    const Row rows[] = {
        {"no size", {0, 16, {}, false}, "size"},
        {"too many quads", {10, 1025, {}, false}, "quads"},
        {"first step not 1", {10, 16, {{2, 4}, {4, 8}}, false}, "step must be 1"},
        {"step does not double", {10, 16, {{1, 4}, {4, 8}}, false}, "step must be 2"},
        {"edge off its cells", {10, 16, {{1, 3}, {2, 8}}, false}, "fall on its own cells"},
        {"ring without cells", {10, 16, {{1, 4}, {2, 8}, {4, 8}}, false}, "at least one of its cells"},
        {"short of the edge", {10, 16, {{1, 2}, {2, 6}}, false}, "reach the edge"},
        {"odd lattice", {10, 18, {{1, 3}, {2, 9}}, false}, "multiple of twice"},
    };
    for (const Row& r : rows) {
        std::string error;
        EXPECT_FALSE(GridMesh::build(r.layout, error)) << r.name;
        EXPECT_NE(error.find(r.says), std::string::npos) << r.name << ": " << error;
    }
}

TEST(GridMesh, FilesAreReadWithEveryMemberChecked) {
    GridLayout s;
    std::string error;
    ASSERT_TRUE(GridMesh::parse(R"({"size": 40, "quads": 160, "rings": [[1, 32], [2, 56], [4, 80]], "uvOrigin": "+x+z"})", s, error)) << error;
    EXPECT_EQ(s.size, 40);
    EXPECT_EQ(s.quads, 160);
    ASSERT_EQ(s.rings.size(), 3u);
    EXPECT_EQ(s.rings[2].step, 4);
    EXPECT_EQ(s.rings[2].halfWidth, 80);
    EXPECT_TRUE(s.uvFromPlusCorner);

    for (const char* bad : {"[]", "{\"size\": \"40\"}", "{\"quads\": 1.5}", "{\"rings\": [[1]]}", "{\"rings\": [[1, -2]]}",
                            "{\"uvOrigin\": \"x\"}", "{\"colour\": 1}", "{\"size\": 4"}) {
        EXPECT_FALSE(GridMesh::parse(bad, s, error)) << bad;
    }

    // Any value of any type in any place is refused or read, never thrown on.
    for (const auto& v : test::jsonVariants(R"({"size": 40, "quads": 16, "rings": [[1, 4], [2, 8]], "uvOrigin": "+x+z"})")) {
        GridLayout any;
        std::string why;
        if (GridMesh::parse(v.text, any, why)) (void)GridMesh::build(any, why);
    }

    eng::test::TempFolder temp;  // its own folder: test programs of several builds may run at once
    const std::filesystem::path path = temp / "grid_mesh_test_bad.grid";
    std::ofstream(path) << R"({"size": 10, "quads": 16, "rings": [[1, 4], [2, 6]]})";
    EXPECT_FALSE(GridMesh::load(path.string(), error));
    EXPECT_NE(error.find("grid_mesh_test_bad.grid"), std::string::npos) << error;
}

}  // namespace
}  // namespace eng
