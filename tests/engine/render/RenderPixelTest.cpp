// Offscreen renders checked pixel by pixel.

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/ClipSpace.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Texture2D.h"
#include "tests/engine/render/RenderFixture.h"

namespace eng::test {
namespace {

constexpr int kW = 128, kH = 96;
const Rgb kBlue{0, 0, 255};
const Rgb kRed{255, 0, 0};
const Rgb kGreen{0, 255, 0};

TEST(RenderPixels, LitBoxSitsWhereTheCameraProjectsIt) {
    struct Row {
        Vec3 boxPos;
        float lightYaw;  // degrees; the box's front faces the camera, so the light falls at this angle
        int expectRed;
    };
    const Row rows[] = {
        {{0, 0, 0}, 0, 255},
        {{1.5f, 0, 0}, 0, 255},
        {{-1.2f, -0.8f, 1}, 0, 255},
        {{0, 1, 0}, 60, 128},  // cos 60 = 0.5
    };
    for (const Row& row : rows) {
        RenderWorld w(true, kW, kH);
        SKIP_WITHOUT_GL(w);
        Camera* cam = w.camera({0, 0, -5}, {0, 0, 0});
        w.light(LightType::Directional, {0, 0, 0}, {0, row.lightYaw, 0});
        w.object("Box", MeshPrimitives::box(), w.material("Standard", {1, 0, 0, 1}), row.boxPos);
        const Image img = w.frame();
        ASSERT_EQ(img.width(), kW);
        const Vec3 face = cam->worldToScreenPoint(row.boxPos - Vec3(0, 0, 0.5f));
        const Rgb c = rgbAt(img, face);
        EXPECT_TRUE(near(c, {row.expectRed, 0, 0}, 2)) << "box at " << row.boxPos.x << "," << row.boxPos.y << " shows " << c;
        const Vec3 beside = cam->worldToScreenPoint(row.boxPos + Vec3(0.9f, 0, -0.5f));
        EXPECT_EQ(rgbAt(img, beside), kBlue) << "right of the box";
        EXPECT_EQ(rgbAt(img, 1, 1), kBlue);
    }
}

}  // namespace
}  // namespace eng::test
