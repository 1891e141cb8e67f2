// Render hooks and visibility: what a camera's view marks and whom it calls before drawing, on the
// GL backend and on the null backend alike.

#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/render/ClipSpace.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Texture2D.h"
#include "tests/engine/render/RenderFixture.h"

namespace eng::test {
namespace {

constexpr int kW = 96, kH = 64;

// Records the cameras that are about to draw its object.
struct DrawProbe : Behaviour {
    std::vector<Camera*> cameras;
    void onWillDraw(Camera& cam) override { cameras.push_back(&cam); }
};

class Visibility : public ::testing::TestWithParam<bool> {};

TEST_P(Visibility, FollowsTheCamerasViewFrameByFrame) {
    RenderWorld w(GetParam(), kW, kH);
    SKIP_WITHOUT_GL(w);
    Camera* cam = w.camera({0, 0, 0}, {0, 0, 0});
    auto mat = w.material("Unlit/Colour", {1, 1, 1, 1});
    struct Row {
        const char* name;
        Vec3 pos;
        int layer;
        bool visible;
    };
    const Row rows[] = {
        {"in front", {0, 0, 10}, 0, true},
        {"behind", {0, 0, -10}, 0, false},
        {"far to the side", {40, 0, 10}, 0, false},
        {"beyond the far clip", {0, 0, 1100}, 0, false},
        {"half out of the view", {5.5f, 0, 10}, 0, true},
        {"in front on a layer the camera skips", {0, 0, 10}, 5, false},
    };
    cam->cullingMask = ~(1u << 5);
    std::vector<MeshRenderer*> renderers;
    std::vector<DrawProbe*> probes;
    for (const Row& row : rows) {
        MeshRenderer* r = w.object(row.name, MeshPrimitives::box(), mat, row.pos);
        r->object().setLayer(row.layer);
        probes.push_back(r->object().add<DrawProbe>());
        renderers.push_back(r);
    }
    for (MeshRenderer* r : renderers) EXPECT_FALSE(r->isVisible()) << "nothing drawn yet";
    w.engine->frame(1.0f / 60.0f);
    for (size_t i = 0; i < renderers.size(); ++i) {
        EXPECT_EQ(renderers[i]->isVisible(), rows[i].visible) << rows[i].name;
        EXPECT_EQ(probes[i]->cameras.size(), rows[i].visible ? 1u : 0u) << rows[i].name;
        if (!probes[i]->cameras.empty()) {
            EXPECT_EQ(probes[i]->cameras[0], cam);
        }
    }
    // Turned round, the camera sees the one behind it and no longer the one in front.
    cam->transform().setEulerAngles({0, 180, 0});
    w.engine->frame(1.0f / 60.0f);
    EXPECT_FALSE(renderers[0]->isVisible());
    EXPECT_TRUE(renderers[1]->isVisible());
    // A frame without any camera leaves nothing visible.
    cam->setEnabled(false);
    w.engine->frame(1.0f / 60.0f);
    EXPECT_FALSE(renderers[1]->isVisible());
    // A disabled renderer is neither drawn nor visible; its behaviours get no hook.
    cam->setEnabled(true);
    renderers[1]->setEnabled(false);
    const size_t before = probes[1]->cameras.size();
    w.engine->frame(1.0f / 60.0f);
    EXPECT_FALSE(renderers[1]->isVisible());
    EXPECT_EQ(probes[1]->cameras.size(), before);
}

TEST_P(Visibility, HooksRunOncePerObjectAndCameraAndSkipIdleBehaviours) {
    RenderWorld w(GetParam(), kW, kH);
    SKIP_WITHOUT_GL(w);
    Camera* a = w.camera({0, 0, 0}, {0, 0, 0});
    Camera* b = w.camera({0, 0, 20}, {0, 180, 0});
    b->depth = -1;  // draws first
    auto mat = w.material("Unlit/Colour", {1, 1, 1, 1});
    MeshRenderer* r = w.object("Twice", MeshPrimitives::box(), mat, {0, 0, 10});
    // A second renderer on the same object must not call the hooks again.
    r->object().add<MeshRenderer>()->mesh = MeshPrimitives::sphere();
    auto* probe = r->object().add<DrawProbe>();
    auto* idle = r->object().add<DrawProbe>();
    idle->setEnabled(false);
    w.engine->frame(1.0f / 60.0f);
    ASSERT_EQ(probe->cameras.size(), 2u);
    EXPECT_EQ(probe->cameras[0], b);
    EXPECT_EQ(probe->cameras[1], a);
    EXPECT_TRUE(idle->cameras.empty());
}

std::string backendName(const ::testing::TestParamInfo<bool>& p) { return p.param ? "Gl" : "Null"; }
INSTANTIATE_TEST_SUITE_P(Backends, Visibility, ::testing::Values(false, true), backendName);

// A mirror-like hook: before its object draws for the main camera it renders a second camera
// into a texture and puts that texture on its own material.
struct TextureFromHook : Behaviour {
    Camera* other = nullptr;
    std::shared_ptr<RenderTarget> target;
    std::shared_ptr<Material> material;
    std::vector<Camera*> cameras;
    void onWillDraw(Camera& cam) override {
        cameras.push_back(&cam);
        if (&cam == other) return;
        other->renderNow();
        material->setTexture("_MainTex", target);
    }
};

TEST(RenderHook, DrawsAnotherCameraBeforeItsObjectDraws) {
    RenderWorld w(true, kW, kH);
    SKIP_WITHOUT_GL(w);
    Camera* main = w.camera({0, 0, -5}, {0, 0, 0});
    auto target = std::make_shared<RenderTarget>(16, 16);
    Camera* other = w.camera({0, 0, -5}, {0, 0, 0}, {1, 1, 0, 1});
    other->object().setTag("Untagged");
    other->setEnabled(false);
    other->targetTexture = target;
    other->cullingMask = 0;
    MeshRenderer* quad = w.object("Quad", MeshPrimitives::box(), w.material("Unlit/Texture", {1, 1, 1, 1}), {0, 0, 0});
    auto* hook = quad->object().add<TextureFromHook>();
    hook->other = other;
    hook->target = target;
    hook->material = quad->sharedMaterial();
    const Image img = w.frame();
    EXPECT_EQ(rgbAt(img, main->worldToScreenPoint({0, 0, -0.5f})), (Rgb{255, 255, 0}));
    EXPECT_EQ(rgbAt(img, 1, 1), (Rgb{0, 0, 255})) << "the outer pass keeps its own target and clear";
    ASSERT_EQ(hook->cameras.size(), 1u);
    EXPECT_EQ(hook->cameras[0], main);
    EXPECT_EQ(Camera::main(*w.engine), main);
}

// A planar mirror as the water's reflection does it: a camera reflected about the plane, its near
// plane replaced by the mirror (oblique projection), culling inverted, drawn into a texture that
// the mirror shows at screen positions.
struct Mirror : Behaviour {
    Camera* viewer = nullptr;
    Camera* reflection = nullptr;
    std::shared_ptr<RenderTarget> target;
    std::shared_ptr<Material> material;
    bool oblique = true;
    void onWillDraw(Camera& cam) override {
        if (&cam != viewer) return;
        const Vec3 n(0, 1, 0), p = transform().position();
        const Vec4 plane(n, -glm::dot(n, p));
        Mat4 r(1.0f);  // reflection about the plane, column-major
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col) r[col][row] = (row == col ? 1.0f : 0.0f) - 2 * plane[row] * plane[col];
        for (int row = 0; row < 3; ++row) r[3][row] = -2 * plane.w * plane[row];
        const Mat4 view = cam.worldToCameraMatrix() * r;
        reflection->setWorldToCameraMatrix(view);
        Mat4 proj = cam.projectionMatrix();
        if (oblique) {
            const Vec3 q(view * Vec4(p, 1)), m = glm::normalize(Vec3(view * Vec4(n, 0)));
            proj = ClipSpace::obliqueNearPlane(proj, Vec4(m, -glm::dot(q, m)));
        }
        reflection->setProjectionMatrix(proj);
        RenderSystem& rs = *RenderSystem::of(engine());
        rs.setInvertCulling(true);
        reflection->renderNow();
        rs.setInvertCulling(false);
        material->setTexture("_ReflectionTex", target);
    }
};

TEST(RenderHook, PlanarMirrorShowsOnlyWhatLiesAboveIt) {
    for (bool oblique : {true, false}) {
        RenderWorld w(true, kW, kH);
        SKIP_WITHOUT_GL(w);
        Camera* viewer = w.camera({0, 3, -6}, {20, 0, 0}, {0.2f, 0.2f, 0.2f, 1});
        auto target = std::make_shared<RenderTarget>(kW, kH);
        Camera* refl = w.camera({0, 0, 0}, {0, 0, 0}, {0, 0, 1, 1});
        refl->object().setTag("Untagged");
        refl->setEnabled(false);
        refl->targetTexture = target;
        refl->cullingMask = ~(1u << 4);
        w.object("Above", MeshPrimitives::box(), w.material("Unlit/Colour", {1, 0, 0, 1}), {-2, 1, 0});
        w.object("Below", MeshPrimitives::box(), w.material("Unlit/Colour", {0, 1, 0, 1}), {2.5f, -0.8f, -1});
        std::string err;
        auto shader = w.rs->shaders().fromSource("Test/Mirror", R"(
#include "engine/Common.glsl"
uniform sampler2D _ReflectionTex;
#pragma stage vertex
in vec3 a_position;
void main() { gl_Position = eng_MVP * vec4(a_position, 1.0); }
#pragma stage fragment
out vec4 o_colour;
void main() { o_colour = texture(_ReflectionTex, gl_FragCoord.xy * eng_ScreenSize.zw); }
)", &err);
        ASSERT_TRUE(shader) << err;
        MeshRenderer* plane = w.object("Mirror", MeshPrimitives::plane(20, 20), std::make_shared<Material>(shader), {0, 0, 0});
        plane->object().setLayer(4);
        auto* mirror = plane->object().add<Mirror>();
        mirror->viewer = viewer;
        mirror->reflection = refl;
        mirror->target = target;
        mirror->material = plane->sharedMaterial();
        mirror->oblique = oblique;
        const Image img = w.frame();
        // Where the mirror images of the two boxes' centres fall on the plane.
        EXPECT_EQ(rgbAt(img, viewer->worldToScreenPoint({-2, -1, 0})), (Rgb{255, 0, 0})) << "the box above, mirrored";
        EXPECT_EQ(rgbAt(img, viewer->worldToScreenPoint({2.5f, 0.8f, -1})), oblique ? (Rgb{0, 0, 255}) : (Rgb{0, 255, 0}))
            << (oblique ? "the box below is clipped away" : "without the oblique plane the box below shows");
    }
}

}  // namespace
}  // namespace eng::test
