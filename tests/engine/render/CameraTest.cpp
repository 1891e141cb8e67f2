// Camera projection helpers against closed-form answers, on the null backend.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/ClipSpace.h"
#include "engine/render/RenderTarget.h"
#include "tests/engine/render/RenderFixture.h"

namespace eng::test {
namespace {

TEST(Camera, ViewportPointsMatchTheFieldOfView) {
    RenderWorld w(false, 200, 100);
    Camera* cam = w.camera({1, 2, 3}, {0, 90, 0});  // looking along +x
    cam->fieldOfView = 90;
    EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
    // Straight ahead: the centre, at its distance.
    Vec3 v = cam->worldToViewportPoint({11, 2, 3});
    EXPECT_NEAR(v.x, 0.5f, 1e-5f);
    EXPECT_NEAR(v.y, 0.5f, 1e-5f);
    EXPECT_NEAR(v.z, 10.0f, 1e-4f);
    // With a 90 degree view, a point as high as it is far is at the top edge.
    v = cam->worldToViewportPoint({11, 12, 3});
    EXPECT_NEAR(v.y, 1.0f, 1e-5f);
    // Right of the view (-z here, turning right from +x) at the aspect's edge.
    v = cam->worldToViewportPoint({11, 2, 3 - 20});
    EXPECT_NEAR(v.x, 1.0f, 1e-5f);
    const Vec3 s = cam->worldToScreenPoint({11, 2, 3});
    EXPECT_NEAR(s.x, 100, 1e-3f);
    EXPECT_NEAR(s.y, 50, 1e-3f);
}

TEST(Camera, ViewportAndWorldRoundTrip) {
    struct Row {
        bool ortho;
        Vec3 euler;
        Vec3 viewport;
    };
    const Row rows[] = {
        {false, {0, 0, 0}, {0.5f, 0.5f, 5}}, {false, {20, 30, 10}, {0.1f, 0.9f, 12}},
        {true, {0, 0, 0}, {0.25f, 0.75f, 3}}, {true, {-45, 200, 0}, {1, 0, 50}},
    };
    RenderWorld w(false, 160, 90);
    for (const Row& r : rows) {
        Camera* cam = w.camera({-2, 1, 4}, r.euler);
        cam->orthographic = r.ortho;
        const Vec3 world = cam->viewportToWorldPoint(r.viewport);
        const Vec3 back = cam->worldToViewportPoint(world);
        for (int a = 0; a < 3; ++a) EXPECT_NEAR(back[a], r.viewport[a], 1e-3f) << (r.ortho ? "ortho" : "persp") << " axis " << a;
        const Ray ray = cam->viewportPointToRay({r.viewport.x, r.viewport.y});
        // The point lies on the ray through its viewport position.
        const Vec3 toPoint = glm::normalize(world - ray.origin);
        EXPECT_NEAR(glm::dot(toPoint, ray.direction), 1.0f, 1e-4f);
    }
}

TEST(Camera, TargetSizeDrivesAspectAndPixelSize) {
    RenderWorld w(false, 800, 480);
    Camera* cam = w.camera({0, 0, 0}, {0, 0, 0});
    cam->rect = {0.5f, 0, 0.5f, 1};
    EXPECT_EQ(cam->pixelWidth(), 400);
    EXPECT_FLOAT_EQ(cam->aspect(), 400.0f / 480.0f);
    cam->targetTexture = std::make_shared<RenderTarget>(256, 256);
    cam->rect = {0, 0, 1, 1};
    EXPECT_FLOAT_EQ(cam->aspect(), 1.0f);
    cam->setAspect(2);
    EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
    cam->resetAspect();
    EXPECT_FLOAT_EQ(cam->aspect(), 1.0f);
}

TEST(ClipSpace, ObliqueNearPlaneClipsAtThePlaneAndKeepsTheFarPlane) {
    const Mat4 p = ClipSpace::perspective(60, 1.5f, 0.3f, 100);
    // A plane through (0, 0, 5) in camera space, tilted, keeping what lies above it.
    const Vec3 n = glm::normalize(Vec3(0, 1, -0.3f));
    const Vec4 plane(n, -glm::dot(n, Vec3(0, 0, 5)));
    const Mat4 o = ClipSpace::obliqueNearPlane(p, plane);
    auto depth = [&](const Vec3& c) {
        const Vec4 clip = o * Vec4(c, 1);
        return clip.z / clip.w;
    };
    const Vec3 onPlane = Vec3(0, 0, 5) + glm::normalize(glm::cross(n, Vec3(1, 0, 0))) * 2.0f;
    EXPECT_NEAR(depth(onPlane), -1.0f, 1e-4f) << "the plane is the new near plane";
    EXPECT_LT(depth(Vec3(0, 0, 5) - n * 0.5f), -1.0f) << "below the plane is clipped";
    EXPECT_GT(depth(Vec3(0, 0, 5) + n * 0.5f), -1.0f) << "above it stays";
    // x, y and w are the original projection's, so the picture does not move.
    const Vec4 a = p * Vec4(1, 2, 7, 1), b = o * Vec4(1, 2, 7, 1);
    EXPECT_FLOAT_EQ(a.x, b.x);
    EXPECT_FLOAT_EQ(a.y, b.y);
    EXPECT_FLOAT_EQ(a.w, b.w);
}

}  // namespace
}  // namespace eng::test
