// The wave height the query reports must be the height the surface shader moves its vertices to,
// or floating bodies would sink into or hover over the waves the player sees. The sea is drawn
// from straight above by an orthographic camera whose pixel centres sit exactly on the mesh's
// vertices; the surface is made opaque so that its own shader, displacement included, writes the
// camera's depth texture; a last full-screen pass turns that depth into a height packed into two
// 8-bit channels, which is read back.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/render/Image.h"
#include "engine/render/ShaderLibrary.h"
#include "tests/water/floating/HeightQueryWorld.h"

namespace water::test {

namespace {

constexpr float kCameraHeight = 40.0f;
constexpr float kNear = 1.0f, kFar = 60.0f;
constexpr float kLow = -2.0f, kRange = 8.0f;  // heights packed: kLow .. kLow + kRange metres

const char* kProbe = R"(
#include "engine/Common.glsl"
#pragma queue 4000
#pragma ztest always
#pragma zwrite off
#pragma cull off
#pragma stage vertex
in vec3 a_position;
void main() { gl_Position = eng_MVP * vec4(a_position, 1.0); }
#pragma stage fragment
out vec4 o_colour;
uniform float _CameraHeight, _Low, _Range;
void main() {
    float d = texture(eng_DepthTexture, gl_FragCoord.xy * eng_ScreenSize.zw).r;
    float dist = eng_ClipPlanes.x + d * (eng_ClipPlanes.y - eng_ClipPlanes.x);  // orthographic: linear
    float e = floor(clamp((_CameraHeight - dist - _Low) / _Range, 0.0, 1.0) * 65535.0 + 0.5);
    float hi = floor(e / 256.0);
    o_colour = vec4(hi / 255.0, (e - hi * 256.0) / 255.0, 0.0, 1.0);
}
)";

float unpack(const eng::Image& img, int x, int y) {
    const eng::Colour c = img.pixel(x, y);
    const float e = std::round(c.r * 255.0f) * 256.0f + std::round(c.g * 255.0f);
    return kLow + e / 65535.0f * kRange;
}

}  // namespace

TEST(HeightQueryGpuTest, QueryAndSurfaceShaderAgreeAtEveryVertexOfAMovingSea) {
    // 1 m between vertices is 10 pixels; the camera sits half a pixel off so centres meet vertices.
    SeaOptions o;
    o.gl = true;
    o.width = o.height = 200;
    o.size = 20;  // vertices from −10 to 10 m; the 19 × 19 inside ones are compared (an edge pixel
    o.quads = 20;  // centre on the mesh's far border belongs to no triangle)
    HeightQueryWorld sea(o);
    if (!sea.rs) GTEST_SKIP() << sea.skipReason;
    sea.surface->waveScale = 6.0f;
    sea.surface->detailScale = 0.5f;
    sea.surface->waveHeight = 2.0f;
    sea.surface->detailHeight = 0.6f;
    sea.surface->flowSpeed = 0.6f;
    sea.surface->foamSpeed = 0.8f;

    eng::SceneObject* camObject = &sea.camera->object();
    camObject->transform().setPosition({0.05f, kCameraHeight, 0.05f});
    camObject->transform().setEulerAngles({90, 0, 0});
    sea.camera->orthographic = true;
    sea.camera->orthographicSize = 10.0f;
    sea.camera->nearClip = kNear;
    sea.camera->farClip = kFar;
    sea.camera->depthTextureMode = eng::DepthTextureMode::Depth;
    sea.camera->clearFlags = eng::ClearFlags::SolidColour;

    std::string err;
    auto probeShader = sea.rs->shaders().fromSource("Tests/HeightProbe", kProbe, &err);
    ASSERT_TRUE(probeShader) << err;
    auto probe = std::make_shared<eng::Material>(probeShader);
    probe->setFloat("_CameraHeight", kCameraHeight);
    probe->setFloat("_Low", kLow);
    probe->setFloat("_Range", kRange);
    eng::SceneObject* quad = sea.engine->createObject("probe");
    quad->transform().setPosition({0, kCameraHeight - 5, 0});
    auto* quadRenderer = quad->add<eng::MeshRenderer>();
    quadRenderer->mesh = eng::MeshPrimitives::plane(40, 40);
    quadRenderer->setSharedMaterial(probe);

    sea.frames(15);
    ASSERT_TRUE(sea.surface->thisRenderMaterial);
    // Opaque, so the surface draws into the depth texture with its own vertex stage.
    sea.surface->thisRenderMaterial->setRenderQueue(2000);
    ASSERT_TRUE(sea.library->texHeight1 && sea.library->texHeight1->readable());

    const float waves = (sea.surface->useDpWvHt + sea.surface->useDtHt) * sea.surface->projectHeight;
    ASSERT_GT(waves, 1.0f);
    int compared = 0;
    float worst = 0, lo = 1e9f, hi = -1e9f;
    for (int moment = 0; moment < 3; ++moment) {
        sea.frames(20);  // the sea moves on between pictures; the query sees the last frame's scroll
        const eng::Image img = sea.rs->readPixels();
        for (int iz = 0; iz <= 18; ++iz)
            for (int ix = 0; ix <= 18; ++ix) {
                const eng::Vec3 v{-9.0f + static_cast<float>(ix), 0.0f, -9.0f + static_cast<float>(iz)};
                const eng::Vec3 screen = sea.camera->worldToScreenPoint(v);
                ASSERT_NEAR(screen.x - std::floor(screen.x), 0.5f, 1e-3f);
                ASSERT_NEAR(screen.y - std::floor(screen.y), 0.5f, 1e-3f);
                const float gpu = unpack(img, static_cast<int>(screen.x), static_cast<int>(screen.y));
                const float cpu = sea.module->UndaliaGetHeightAll(v)[1];
                worst = std::max(worst, std::fabs(cpu - gpu));
                lo = std::min(lo, cpu);
                hi = std::max(hi, cpu);
                EXPECT_NEAR(cpu, gpu, 0.01f * waves) << "vertex (" << v.x << ", " << v.z << ") at moment " << moment;
                ++compared;
            }
    }
    EXPECT_GE(compared, 100);
    EXPECT_GT(hi - lo, 0.2f * waves) << "the sea has waves to compare";
    RecordProperty("worst_metres", std::to_string(worst));
}

}  // namespace water::test
