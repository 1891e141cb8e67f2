/*
 * Tests NavMesh by itself, without engine or scene: triangles go into a NavGeometry, build turns
 * them into a mesh, and the queries run on the result. The first half checks that a floor works
 * whichever way its triangles wind; the second checks that unusable input gives a reason and
 * leaves the mesh not ready.
 */
#include <gtest/gtest.h>

#include "engine/nav/NavMesh.h"

namespace eng::test {
namespace {

TEST(NavMesh, FloorsWindEitherWayAndBadInputIsRefused) {
    const Mat4 id(1.0f);
    for (bool flipped : {false, true}) {
        NavGeometry g;
        std::vector<int> tris = flipped ? std::vector<int>{0, 2, 1, 0, 3, 2} : std::vector<int>{0, 1, 2, 0, 2, 3};
        g.add({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, tris, id, true);
        NavMesh mesh;
        std::string error;
        ASSERT_TRUE(mesh.build(g, {}, error)) << error;
        std::vector<Vec3> corners;
        ASSERT_TRUE(mesh.findPath({-4, 0, -4}, {4, 0, 4}, corners));
        ASSERT_EQ(corners.size(), 2u) << "open floor: a straight line";
        EXPECT_NEAR(glm::length(corners.back() - Vec3(4, 0, 4)), 0, 0.2f);
        Vec3 p;
        // The second argument is the reach of the search per axis: a point 1 above the floor is
        // within 2, while x = 30 is 25 past the edge.
        EXPECT_TRUE(mesh.closestPoint({0, 1, 0}, {1, 2, 1}, p));
        EXPECT_FALSE(mesh.closestPoint({30, 0, 30}, {1, 2, 1}, p));
        // Sliding into the edge stops at it, an agent's radius and a cell or so inside.
        Vec3 slid = mesh.moveAlong({0, 0, 0}, {0, 0, 20});
        EXPECT_GT(slid.z, 3.8f);
        EXPECT_LT(slid.z, 4.6f);
    }

    struct Row {
        const char* what;
        NavGeometry g;
        const char* error;
    } rows[3];
    rows[0] = {"nothing", {}, "no geometry"};
    rows[1].what = "obstacles only";
    rows[1].g.add({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}}, {0, 1, 2}, id, false);
    rows[1].error = "no walkable surface";
    rows[2].what = "bad indices only";
    // One vertex but indices up to 2: the triangle is dropped, which leaves the same result as no
    // input.
    rows[2].g.add({{0, 0, 0}}, {0, 1, 2}, id, true);
    rows[2].error = "no geometry";
    for (Row& r : rows) {
        NavMesh mesh;
        std::string error;
        EXPECT_FALSE(mesh.build(r.g, {}, error)) << r.what;
        EXPECT_NE(error.find(r.error), std::string::npos) << r.what << ": " << error;
        EXPECT_FALSE(mesh.ready());
        std::vector<Vec3> corners;
        // Queries on a mesh that failed to build must return false.
        EXPECT_FALSE(mesh.findPath({0, 0, 0}, {1, 0, 1}, corners));
    }
}

}  // namespace
}  // namespace eng::test
