// Meshes made in code and read from files: counts, normals that face outwards, winding that
// agrees with the normals, and files that are refused.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/render/MeshFile.h"
#include "engine/render/MeshPrimitives.h"

namespace eng {
namespace {

TEST(Mesh, PlaneGridHasTheAskedQuads) {
    struct Row {
        int nx, nz;
    };
    for (const Row r : {Row{1, 1}, Row{3, 2}, Row{10, 10}, Row{0, -4}}) {
        auto m = MeshPrimitives::plane(6, 4, r.nx, r.nz);
        const int nx = std::max(1, r.nx), nz = std::max(1, r.nz);
        EXPECT_EQ(m->vertexCount(), static_cast<size_t>((nx + 1) * (nz + 1)));
        EXPECT_EQ(m->triangleCount(), static_cast<size_t>(2 * nx * nz));
        EXPECT_FLOAT_EQ(m->bounds().size().x, 6);
        EXPECT_FLOAT_EQ(m->bounds().size().z, 4);
        EXPECT_EQ(m->uvs().front(), Vec2(0, 0));
        EXPECT_EQ(m->uvs().back(), Vec2(1, 1));
        EXPECT_TRUE(m->valid());
    }
}

// For closed shapes centred on the origin: every normal is unit length and points away from the
// centre axis, and every triangle winds clockwise seen from the side its normals face.
TEST(Mesh, PrimitivesFaceOutwardsAndWindWithTheirNormals) {
    struct Row {
        const char* name;
        std::shared_ptr<Mesh> mesh;
        Vec3 size;
    };
    const Row rows[] = {
        {"plane", MeshPrimitives::plane(2, 2, 3, 3), {2, 0, 2}},
        {"box", MeshPrimitives::box({1, 2, 3}), {1, 2, 3}},
        {"sphere", MeshPrimitives::sphere(0.5f, 12, 8), {1, 1, 1}},
        {"cylinder", MeshPrimitives::cylinder(0.5f, 2, 12), {1, 2, 1}},
        {"capsule", MeshPrimitives::capsule(0.5f, 2, 12, 4), {1, 2, 1}},
        {"round capsule", MeshPrimitives::capsule(0.5f, 1, 8, 3), {1, 1, 1}},
    };
    // Segment counts are multiples of 4, so vertices sit on the extreme x and z.
    for (const Row& row : rows) {
        const Mesh& m = *row.mesh;
        ASSERT_TRUE(m.valid()) << row.name;
        for (int a = 0; a < 3; ++a) EXPECT_NEAR(m.bounds().size()[a], row.size[a], 1e-4f) << row.name << " axis " << a;
        for (size_t i = 0; i < m.vertexCount(); ++i) {
            EXPECT_NEAR(glm::length(m.normals()[i]), 1.0f, 1e-4f) << row.name;
            const Vec3 p = m.positions()[i];
            if (std::string(row.name) != "plane" && glm::length(p) > 1e-4f) {
                EXPECT_GE(glm::dot(m.normals()[i], p), 0.0f) << row.name << " vertex " << i;
            }
        }
        for (size_t t = 0; t < m.triangleCount(); ++t) {
            const auto& idx = m.indices();
            const Vec3 a = m.positions()[idx[t * 3]], b = m.positions()[idx[t * 3 + 1]], c = m.positions()[idx[t * 3 + 2]];
            const Vec3 face = glm::cross(b - a, c - a);
            ASSERT_GT(glm::length(face), 1e-8f) << row.name << " triangle " << t << " has no area";
            const Vec3 n = m.normals()[idx[t * 3]] + m.normals()[idx[t * 3 + 1]] + m.normals()[idx[t * 3 + 2]];
            EXPECT_GT(glm::dot(face, n), 0.0f) << row.name << " triangle " << t;
        }
    }
}

TEST(Mesh, RecalculatedNormalsFollowTheWinding) {
    auto m = MeshPrimitives::box();
    m->setNormals({});
    m->recalculateNormals();
    // Each face of the box has its own vertices, so the smooth normal is the face normal.
    EXPECT_EQ(m->normals()[0], Vec3(1, 0, 0));
    EXPECT_EQ(m->normals()[4], Vec3(-1, 0, 0));
}

TEST(MeshFile, WritesAndReadsBack) {
    auto original = MeshPrimitives::cylinder(0.3f, 1.5f, 7);
    original->setColours(std::vector<Colour>(original->vertexCount(), Colour(0.25f, 0.5f, 1, 1)));
    const std::string path = std::string(SEA_BINARY_DIR) + "/mesh_file_test.mesh";
    ASSERT_TRUE(MeshFile::save(*original, path));
    std::string err;
    auto back = MeshFile::load(path, err);
    ASSERT_TRUE(back) << err;
    EXPECT_EQ(back->positions(), original->positions());
    EXPECT_EQ(back->normals(), original->normals());
    EXPECT_EQ(back->uvs(), original->uvs());
    EXPECT_EQ(back->colours(), original->colours());
    EXPECT_EQ(back->indices(), original->indices());
    EXPECT_EQ(back->name, "mesh_file_test");
    std::filesystem::remove(path);
}

TEST(MeshFile, RefusesBadFilesWithTheLine) {
    struct Row {
        const char* text;
        const char* error;  // part of the message
    };
    const Row rows[] = {
        {"", "empty file"},
        {"v 0 0 0\n", "line 1: expected 'sea-mesh 1'"},
        {"sea-mesh 2\n", "version 2"},
        {"sea-mesh 1\nv 0 0\n", "line 2: 'v' takes three numbers"},
        {"sea-mesh 1\nv 0 0 0 0\n", "line 2"},
        {"sea-mesh 1\nv 0 0 nan\n", "line 2"},
        {"sea-mesh 1\nv 0 0 0\nf 0 0 -1\n", "line 3: 'f' takes three vertex indices"},
        {"sea-mesh 1\nv 0 0 1.5x\n", "line 2: 'v' takes three numbers"},
        {"sea-mesh 1\nv 0 0 0\nf 0 0 4294967296\n", "line 3: 'f' takes three vertex indices"},
        {"sea-mesh 1\nv 0 0 0\nq 1\n", "unknown record 'q'"},
        {"sea-mesh 1\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 0 1 3\n", "index 3 is past the last vertex"},
        {"sea-mesh 1\nv 0 0 0\nvn 0 1 0\nvn 0 1 0\n", "normals do not match"},
    };
    for (const Row& r : rows) {
        std::string err;
        EXPECT_FALSE(MeshFile::parse(r.text, "bad", err)) << r.text;
        EXPECT_NE(err.find(r.error), std::string::npos) << "'" << err << "' lacks '" << r.error << "'";
    }
    // Comments, blank lines and missing normals are fine; normals are then computed.
    std::string err;
    // Windows line ends, tabs and a leading '+' read as they do anywhere else.
    auto ok = MeshFile::parse("# a triangle\r\nsea-mesh 1\r\n\r\nv 0 0 0 # corner\r\nv\t0 +1 0\nv 1 1 0\nf 0 1 2", "ok", err);
    ASSERT_TRUE(ok) << err;
    EXPECT_EQ(ok->normals()[0], Vec3(0, 0, -1));
}

}  // namespace
}  // namespace eng
