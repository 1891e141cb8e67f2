// The GL backend drawing a panel with texts and a button offscreen, checked by its pixels.

#include <stb_image_write.h>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/backend/GlUiRenderer.h"
#include "tests/engine/ui/OffscreenGl.h"
#include "tests/engine/ui/UiFixture.h"

namespace eng::test {
namespace {

constexpr int kW = 320, kH = 200;

struct Rgb {
    int r, g, b;
};

class ScreenshotTest : public UiTest {
protected:
    void SetUp() override {
        gl = OffscreenGl::create(kW, kH);
        if (!gl) GTEST_SKIP() << "no EGL surfaceless GL ES 3 context here";
        auto r = std::make_unique<GlUiRenderer>();
        r->setScreenFramebuffer(gl->framebuffer());
        r->setDefaultFont(ui->defaultFont());
        ASSERT_NE(ui->defaultFont(), nullptr) << "assets/fonts/DejaVuSans.ttf is missing";
        ui->setRenderer(std::move(r));
        engine->input().setScreenSize(kW, kH);
        canvas->scaleMode = Canvas::ScaleMode::ConstantPixelSize;

        SceneObject* panel = place("Panel", 20, 20, 280, 160);
        panel->add<UiImage>()->colour = {0.1f, 0.2f, 0.6f, 1};
        Text* title = place("Title", 10, 110, 260, 40, panel)->add<Text>();
        title->text = "Hello";
        title->fontSize = 32;
        title->alignment = TextAlign::MiddleCenter;
        SceneObject* b = place("Ok", 80, 20, 120, 60, panel);
        b->add<UiImage>()->colour = {0.9f, 0.1f, 0.1f, 1};
        button = b->add<Button>();
        Text* label = place("Label", 0, 0, 120, 60, b)->add<Text>();
        label->text = "OK";
        label->fontSize = 28;
        label->alignment = TextAlign::MiddleCenter;
        label->raycastTarget = false;
    }
    std::vector<unsigned char> shoot(const char* file) {
        gl->clear(0, 0, 0);
        frame();
        auto px = gl->read();
        // Kept next to the build for a look by eye; bottom row first, so flipped on the way out.
        stbi_flip_vertically_on_write(1);
        stbi_write_png((std::string(SEA_BINARY_DIR) + "/" + file).c_str(), kW, kH, 4, px.data(), kW * 4);
        return px;
    }
    static Rgb at(const std::vector<unsigned char>& px, int x, int y) {
        const size_t i = (static_cast<size_t>(y) * kW + static_cast<size_t>(x)) * 4;
        return {px[i], px[i + 1], px[i + 2]};
    }
    static void expectNear(const Rgb& got, const Rgb& want) {
        EXPECT_NEAR(got.r, want.r, 3);
        EXPECT_NEAR(got.g, want.g, 3);
        EXPECT_NEAR(got.b, want.b, 3);
    }
    // Pixels of a region (pixels from the bottom left) brighter than 200 in every channel.
    static int whiteIn(const std::vector<unsigned char>& px, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                Rgb c = at(px, x, y);
                n += c.r > 200 && c.g > 200 && c.b > 200;
            }
        return n;
    }

    std::unique_ptr<OffscreenGl> gl;
    Button* button = nullptr;
};

TEST_F(ScreenshotTest, PanelWithTextsAndAButton) {
    auto px = shoot("ui_panel.png");
    expectNear(at(px, 5, 5), {0, 0, 0});  // outside the panel
    expectNear(at(px, 30, 30), {26, 51, 153});  // panel
    expectNear(at(px, 105, 45), {230, 26, 26});  // button, clear of its label
    // The texts left white glyphs inside their rectangles and nowhere else.
    const int title = whiteIn(px, 30, 130, 290, 170);
    const int ok = whiteIn(px, 100, 40, 220, 100);
    EXPECT_GT(title, 60);
    EXPECT_LT(title, 260 * 40 / 2);
    EXPECT_GT(ok, 30);
    EXPECT_EQ(whiteIn(px, 0, 0, kW, kH), title + ok);
}

TEST_F(ScreenshotTest, PressedAndDisabledButtonsChangeTheirTint) {
    button->pointerDown();
    auto pressed = shoot("ui_pressed.png");
    expectNear(at(pressed, 105, 45), {179, 20, 20});  // × 0.78
    button->pointerUp(false);
    button->setInteractable(false);
    auto disabled = shoot("ui_disabled.png");
    // × 0.78 at half alpha over the panel.
    expectNear(at(disabled, 105, 45), {static_cast<int>(179 * 0.5 + 26 * 0.5 + 0.5), static_cast<int>(20 * 0.5 + 51 * 0.5),
                                       static_cast<int>(20 * 0.5 + 153 * 0.5 + 0.5)});
}

TEST_F(ScreenshotTest, ASamplerLeftOnUnitZeroByThe3DPassDoesNotBlackenTheUi) {
    // A mipmapping sampler, as the renderer binds for its meshes, on the unit the UI samples.
    GLuint sampler = 0;
    glGenSamplers(1, &sampler);
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glBindSampler(0, sampler);
    glActiveTexture(GL_TEXTURE3);
    auto px = shoot("ui_after_sampler.png");
    expectNear(at(px, 30, 30), {26, 51, 153});
    EXPECT_GT(whiteIn(px, 30, 130, 290, 170), 60) << "the title's glyphs";
    // And the renderer finds its own state where it left it.
    GLint bound = 0, active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_SAMPLER_BINDING, &bound);
    EXPECT_EQ(active, GL_TEXTURE3);
    EXPECT_EQ(static_cast<GLuint>(bound), sampler);
    glBindSampler(0, 0);
    glDeleteSamplers(1, &sampler);
}

TEST_F(ScreenshotTest, FillAmountShowsPartOfAnImage) {
    auto* gauge = place("Gauge", 20, 185, 200, 10)->add<UiImage>();
    gauge->colour = {0, 1, 0, 1};
    gauge->fillMethod = FillMethod::Horizontal;
    gauge->setFillAmount(0.25f);
    auto px = shoot("ui_gauge.png");
    expectNear(at(px, 30, 190), {0, 255, 0});
    expectNear(at(px, 65, 190), {0, 255, 0});
    expectNear(at(px, 75, 190), {0, 0, 0});  // past 25 % of 20..220
}

}  // namespace
}  // namespace eng::test
