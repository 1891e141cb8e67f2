#include <gtest/gtest.h>

#include "engine/render/ClipSpace.h"
#include "engine/render/RenderTarget.h"
#include "tests/water/SeaWorld.h"

namespace water::test {

TEST(MirrorTest, ReflectionMatrixMirrorsPointsAboutThePlane) {
    // The plane y = 1 (normal up, d = -1).
    const eng::Mat4 r = Undalia_reflectionMirror::CalculateReflectionMatrix({0, 1, 0, -1});
    const eng::Vec3 p = eng::Vec3(r * eng::Vec4(2, 3, -4, 1));
    EXPECT_NEAR(p.x, 2, 1e-5f);
    EXPECT_NEAR(p.y, -1, 1e-5f);
    EXPECT_NEAR(p.z, -4, 1e-5f);
    const eng::Mat4 twice = r * r;
    for (int c = 0; c < 4; ++c)
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(twice[c][k], c == k ? 1.0f : 0.0f, 1e-5f);
}

TEST(MirrorTest, ObliqueProjectionClipsAtTheMirrorPlane) {
    const eng::Mat4 proj = eng::ClipSpace::perspective(60, 1.5f, 0.3f, 1000);
    // A camera-space plane tilted across the view, visible side in front: y + 0.5 z - 4 >= 0.
    const eng::Vec4 plane = glm::normalize(eng::Vec4(0, 1, 0.5f, 0)) * 1.0f;
    const eng::Vec4 clip{plane.x, plane.y, plane.z, -4.0f / glm::length(eng::Vec3(0, 1, 0.5f))};
    const eng::Mat4 oblique = Undalia_reflectionMirror::CalculateObliqueMatrix(proj, clip);
    auto ndcZ = [&](const eng::Vec3& p) {
        const eng::Vec4 c = oblique * eng::Vec4(p, 1);
        return c.z / c.w;
    };
    // On the plane: at the near plane; above it: inside; below it: in front of the near plane.
    EXPECT_NEAR(ndcZ({0, 2, 4}), -1.0f, 1e-3f);
    EXPECT_GT(ndcZ({0, 3, 4}), -1.0f);
    EXPECT_LT(ndcZ({0, 1, 4}), -1.0f);
    // x and y are the camera's own.
    const eng::Vec4 a = oblique * eng::Vec4(1, 3, 9, 1), b = proj * eng::Vec4(1, 3, 9, 1);
    EXPECT_FLOAT_EQ(a.x, b.x);
    EXPECT_FLOAT_EQ(a.w, b.w);
}

TEST(MirrorTest, TwoCamerasGetTwoReflectionCamerasSharingOneTexture) {
    SeaWorld sea(2);
    eng::SceneObject* second = sea.engine->createObject("Second Camera");
    second->transform().setPosition({10, 8, -30});
    second->transform().setEulerAngles({20, -10, 0});
    eng::Camera* cam2 = second->add<eng::Camera>();
    sea.frames(3);
    auto& cams = sea.mirror->m_ReflectionCameras;
    ASSERT_EQ(cams.size(), 2u);
    ASSERT_TRUE(cams.count(sea.camera->id()) && cams.count(cam2->id()));
    const std::string id = std::to_string(sea.reflection->id());
    EXPECT_EQ(cams[sea.camera->id()].reflection->object().name(), "Mirror Refl Camera id" + id + " for " + std::to_string(sea.camera->object().id()));
    EXPECT_EQ(cams[cam2->id()].reflection->object().name(), "Mirror Refl Camera id" + id + " for " + std::to_string(second->id()));
    EXPECT_EQ(cams[sea.camera->id()].reflection->targetTexture, sea.mirror->m_ReflectionTexture);
    EXPECT_EQ(cams[cam2->id()].reflection->targetTexture, sea.mirror->m_ReflectionTexture);
    EXPECT_FALSE(cams[sea.camera->id()].reflection->enabled()) << "reflection cameras draw only when told";
    EXPECT_EQ(cams[sea.camera->id()].reflection->cullingMask & kWaterLayerMask, 0u) << "the water is never in its own reflection";
    EXPECT_EQ(sea.mirror->m_ReflectionTexture->width(), 256);

    // A new size replaces the texture at the next render.
    const auto old = sea.mirror->m_ReflectionTexture;
    sea.mirror->m_TextureSize = 128;
    sea.frame();
    EXPECT_NE(sea.mirror->m_ReflectionTexture, old);
    EXPECT_EQ(sea.mirror->m_ReflectionTexture->width(), 128);

    // Disabled: cameras and texture go.
    sea.mirror->setEnabled(false);
    sea.frame();
    EXPECT_TRUE(sea.mirror->m_ReflectionCameras.empty());
    EXPECT_EQ(sea.mirror->m_ReflectionTexture, nullptr);
    EXPECT_EQ(sea.engine->find("Mirror Refl Camera id" + id + " for " + std::to_string(second->id())), nullptr);
}

TEST(MirrorTest, AMirrorInsideAnotherMirrorsReflectionIsNotRenderedAgain) {
    SeaWorld sea(2);
    // A second mirror standing upright in front of the camera, in view of the sea's mirror.
    eng::SceneObject* wall = sea.engine->createObject("Wall mirror");
    wall->transform().setPosition({0, 5, 10});
    wall->transform().setEulerAngles({-90, 0, 0});
    auto* r = wall->add<eng::MeshRenderer>();
    r->mesh = sea.engine->assets().load<eng::Mesh>("meshes/water/reflection_plane.grid");
    r->setSharedMaterial(sea.engine->assets().load<eng::Material>("water/reflection_plane.mat"));
    auto* second = wall->add<Undalia_reflectionMirror>();
    sea.frames(3);
    // Each mirror rendered for the one viewing camera only: neither made a camera for the other's
    // reflection camera.
    EXPECT_EQ(sea.mirror->m_ReflectionCameras.size(), 1u);
    EXPECT_EQ(second->m_ReflectionCameras.size(), 1u);
    EXPECT_TRUE(second->m_hasRendered);
    EXPECT_FALSE(Undalia_reflectionMirror::s_InsideRendering);
}

}  // namespace water::test
