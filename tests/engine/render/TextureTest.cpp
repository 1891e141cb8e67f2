// Textures and images on the CPU: texel reads with each wrap mode, bilinear reads between texel
// centres, PNG files the right way up, cube map faces.

#include <gtest/gtest.h>

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/render/CubeMap.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"

namespace eng {
namespace {

// A 4 x 1 ramp: red 0, 0.25, 0.5, 0.75 (as bytes 0, 64, 128, 191).
std::shared_ptr<Texture2D> ramp(WrapMode wrap) {
    auto t = std::make_shared<Texture2D>(4, 1, false);
    for (int x = 0; x < 4; ++x) t->setPixel(x, 0, {x * 0.25f, 0, 0, 1});
    t->setWrapMode(wrap);
    return t;
}

TEST(Texture2D, TexelReadsWrapByTheWrapMode) {
    struct Row {
        WrapMode wrap;
        int x;
        int texel;
    };
    const Row rows[] = {
        {WrapMode::Repeat, 5, 1}, {WrapMode::Repeat, -1, 3}, {WrapMode::Repeat, -5, 3},
        {WrapMode::Clamp, 9, 3}, {WrapMode::Clamp, -2, 0},
        {WrapMode::Mirror, 4, 3}, {WrapMode::Mirror, 5, 2}, {WrapMode::Mirror, -1, 0}, {WrapMode::Mirror, -2, 1},
    };
    for (const Row& r : rows) {
        auto t = ramp(r.wrap);
        EXPECT_NEAR(t->pixel(r.x, 0).r, ramp(WrapMode::Clamp)->pixel(r.texel, 0).r, 1e-6f)
            << "wrap " << static_cast<int>(r.wrap) << " x " << r.x;
    }
}

TEST(Texture2D, BilinearReadsBlendBetweenTexelCentres) {
    struct Row {
        WrapMode wrap;
        float u;
        float red;
    };
    const float t0 = 0, t1 = 64 / 255.0f, t3 = 191 / 255.0f;
    const Row rows[] = {
        {WrapMode::Clamp, 0.125f, t0},              // the centre of texel 0
        {WrapMode::Clamp, 0.25f, (t0 + t1) / 2},    // half way to texel 1
        {WrapMode::Clamp, 0.0f, t0},                // the edge clamps
        {WrapMode::Clamp, 1.0f, t3},
        {WrapMode::Repeat, 0.0f, (t0 + t3) / 2},    // the edge blends with the far side
        {WrapMode::Repeat, 1.125f, t0},
        {WrapMode::Repeat, -0.875f, t0},
    };
    for (const Row& r : rows) {
        auto t = ramp(r.wrap);
        EXPECT_NEAR(t->pixelBilinear(r.u, 0.5f).r, r.red, 1e-5f) << "u " << r.u;
    }
    EXPECT_EQ(ramp(WrapMode::Repeat)->pixelBilinear(std::nanf(""), 0).r, 0) << "no crash on NaN";
}

TEST(Texture2D, RefusesWrongSizedPixelsAndKeepsTheOld) {
    LogCapture log;
    auto t = ramp(WrapMode::Clamp);
    EXPECT_FALSE(t->setPixels(std::vector<std::uint8_t>(3)));
    EXPECT_EQ(log.count("refused", true), 1);
    EXPECT_NEAR(t->pixel(3, 0).r, 191 / 255.0f, 1e-6f);
}

TEST(Image, PngRoundTripKeepsTheBottomRowAtTheBottom) {
    Image img(3, 2, {0, 0, 1, 1});
    img.setPixel(0, 0, {1, 0, 0, 1});  // bottom-left
    img.setPixel(2, 1, {0, 1, 0, 0.5f});  // top-right, half transparent
    const std::string path = std::string(SEA_BINARY_DIR) + "/image_round_trip.png";
    ASSERT_TRUE(img.savePng(path));
    std::string err;
    auto back = Image::load(path, &err);
    ASSERT_TRUE(back) << err;
    EXPECT_EQ(back->bytes(), img.bytes());
    // The file itself is top row first, as every viewer shows it.
    EXPECT_EQ(back->flippedRows()[0], 0);  // top-left is blue: red byte 0
    std::remove(path.c_str());

    EXPECT_FALSE(Image::load(std::string(SEA_BINARY_DIR) + "/no_such_image.png", &err));
    EXPECT_NE(err.find("no_such_image.png"), std::string::npos);
    const std::uint8_t junk[] = {1, 2, 3, 4, 5};
    EXPECT_FALSE(Image::decode(junk, &err));
}

TEST(CubeMap, StripSplitsIntoFacesAndSamplesAlongAxes) {
    Image strip(12, 2);
    const Colour faces[6] = {{1, 0, 0, 1}, {0, 1, 1, 1}, {0, 1, 0, 1}, {1, 0, 1, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}};
    for (int f = 0; f < 6; ++f)
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x) strip.setPixel(f * 2 + x, y, faces[f]);
    std::string err;
    auto cube = CubeMap::fromStrip(strip, &err);
    ASSERT_TRUE(cube) << err;
    const Vec3 dirs[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (int f = 0; f < 6; ++f) EXPECT_EQ(cube->sample(dirs[f]), faces[f]) << "face " << f;
    EXPECT_FALSE(CubeMap::fromStrip(Image(10, 2), &err));
}

}  // namespace
}  // namespace eng
