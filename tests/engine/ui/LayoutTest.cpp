// Anchored layout at different screen sizes, panels opened by scaling, and fill amounts.

#include <cmath>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FillGeometry.h"
#include "engine/fx/TweenSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiImage.h"
#include "tests/engine/ui/UiFixture.h"

namespace eng::test {
namespace {

void expectRect(const ScreenRect& got, const ScreenRect& want) {
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
    EXPECT_NEAR(got.width, want.width, 1e-3f);
    EXPECT_NEAR(got.height, want.height, 1e-3f);
}

// One screen and anchor setup with the rectangle it must give. A match of 0 scales by the width, 1
// by the height, against the 800 × 480 reference; positions and sizes are in canvas units, want in
// pixels.
struct LayoutCase {
    const char* name;
    int screenW, screenH;
    float match;
    Vec2 anchorMin, anchorMax, pivot, position, size;
    ScreenRect want;  // pixels from the bottom left
};

TEST_F(UiTest, AnchoredLayoutFollowsTheScreen) {
    const Vec2 br{1, 0}, tl{0, 1}, c{0.5f, 0.5f};
    // Second row: 1600 / 800 gives scale 2, the pivot lands at (1600 - 20, 20) and the 200 × 100
    // rectangle lies left of it, so x = 1380. Stretched row: the size adds to the anchors' span,
    // so the width is (800 - 40) × 2 = 1520.
    const std::vector<LayoutCase> cases = {
        {"bottom-right corner at the reference size", 800, 480, 0, br, br, br, {-10, 10}, {100, 50}, {690, 10, 100, 50}},
        {"bottom-right corner at twice the size", 1600, 960, 0, br, br, br, {-10, 10}, {100, 50}, {1380, 20, 200, 100}},
        {"top-left corner on a wider screen matching height", 1600, 480, 1, tl, tl, tl, {10, -10}, {100, 50},
         {10, 420, 100, 50}},
        {"centred on a wider screen matching width", 1600, 480, 0, c, c, c, {0, 0}, {100, 50}, {700, 190, 200, 100}},
        {"stretched with a margin", 1600, 960, 0, {0, 0}, {1, 1}, c, {0, 0}, {-40, -40}, {40, 40, 1520, 880}},
        {"top strip stretched across", 1600, 960, 0, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 60}, {0, 840, 1600, 120}},
    };
    // One rectangle serves every row, so a row must set each field; a skipped one would keep the
    // last row's value.
    UiRect* r = place("Panel", 0, 0, 0, 0)->get<UiRect>();
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        engine->input().setScreenSize(k.screenW, k.screenH);
        canvas->matchWidthOrHeight = k.match;
        r->anchorMin = k.anchorMin;
        r->anchorMax = k.anchorMax;
        r->pivot = k.pivot;
        r->anchoredPosition = k.position;
        r->sizeDelta = k.size;
        // No frame() runs in between, so screenRect() has to answer from the fields as they stand
        // now.
        expectRect(r->screenRect(), k.want);
    }
}

TEST_F(UiTest, BlendedMatchScalesInLogSpace) {
    // Twice as wide, as tall: the width says 2, the height 1; halfway between in log space is √2.
    canvas->matchWidthOrHeight = 0.5f;
    EXPECT_NEAR(canvas->scaleFor(1600, 480), std::sqrt(2.0f), 1e-5f);
    // This mode leaves out the screen size and the match set above: the same 1600 × 480 now gives
    // scaleFactor.
    canvas->scaleMode = Canvas::ScaleMode::ConstantPixelSize;
    canvas->scaleFactor = 1.5f;
    EXPECT_FLOAT_EQ(canvas->scaleFor(1600, 480), 1.5f);
}

TEST_F(UiTest, ScalingAPanelScalesItsChildrenAboutItsPivot) {
    SceneObject* panel = place("Panel", 0, 0, 400, 200);
    UiRect* pr = panel->get<UiRect>();
    // Centred on 800 × 480, the panel spans 200 to 600 across and 140 to 340 up. At scale 0.5 its
    // corner moves to 400 - 200 × 0.5 = 300 and 240 - 100 × 0.5 = 190.
    pr->anchorMin = pr->anchorMax = pr->pivot = {0.5f, 0.5f};
    pr->anchoredPosition = {0, 0};
    SceneObject* child = place("Child", 0, 0, 100, 50, panel);  // the panel's bottom-left corner
    // The zero scale must stay last, since the checks after the loop need the panel still scaled
    // to nothing.
    const std::vector<std::pair<float, ScreenRect>> scales = {
        {1.0f, {200, 140, 100, 50}},
        {0.5f, {300, 190, 50, 25}},  // pulled halfway to the centre (400, 240)
        {0.0f, {400, 240, 0, 0}},
    };
    for (const auto& [s, want] : scales) {
        SCOPED_TRACE(s);
        panel->transform().setLocalScale({s, s, 1});
        expectRect(child->get<UiRect>()->screenRect(), want);
    }
    // A panel scaled to nothing hides its contents and takes no pointer.
    child->add<UiImage>();
    frame();
    EXPECT_TRUE(ui->drawList().byObject(child->id()).empty());
    EXPECT_EQ(ui->graphicAt({400, 240}), nullptr);
}

TEST_F(UiTest, TextSizeFollowsTheCanvasAndTheScale) {
    SceneObject* o = place("Label", 10, 10, 200, 40);
    Text* t = o->add<Text>();
    t->text = "Hello";
    t->fontSize = 20;
    engine->input().setScreenSize(1600, 960);
    // The object's own scale shrinks its size but not its position: 200 × 2 × 0.5 = 200 pixels
    // wide, at 10 × 2 = 20.
    o->transform().setLocalScale({0.5f, 0.5f, 1});
    frame();
    const UiDrawCommand* c = ui->drawList().findText("Hello");
    ASSERT_NE(c, nullptr);
    EXPECT_FLOAT_EQ(c->fontSize, 20.0f);  // × 2 for the screen, × 0.5 for the scale
    // Scaled about its pivot, the bottom-left corner at (20, 20); the draw list measures from
    // the top left.
    expectRect(c->rect, {20, 960 - 20 - 40, 200, 40});
}

// ---- Fill amounts ---------------------------------------------------------------------------

struct FillCase {
    const char* name;
    FillMethod method;
    // Which side the fill starts from: 0 left, 1 right when horizontal; 0 bottom, 1 top when
    // vertical; 0 bottom, 1 right, 2 top when radial.
    int origin;
    float amount;
    bool clockwise;
    float area;
    Vec2 centroid;  // of the fan's vertices' area, in the unit square (y up)
};

// Splits the fan into triangles from its first point and averages their centres, weighted by area.
// fabs() lets either winding count as positive. With fewer than three points the loop does not run
// and the zero total gives (0, 0) instead of a division by zero; i + 1 < size() also avoids the
// wrap that size() - 1 has on an empty fan.
Vec2 areaCentroid(const std::vector<Vec2>& fan) {
    Vec2 sum{0, 0};
    float total = 0;
    for (size_t i = 1; i + 1 < fan.size(); ++i) {
        const Vec2 u = fan[i] - fan[0], v = fan[i + 1] - fan[0];
        const float a = std::fabs(u.x * v.y - u.y * v.x) * 0.5f;
        sum += a * (fan[0] + fan[i] + fan[i + 1]) / 3.0f;
        total += a;
    }
    return total > 0 ? sum / total : Vec2(0, 0);
}

TEST(FillGeometry, AreasAndSides) {
    // The radial eighth is the triangle (0.5, 0.5), (0.5, 0), (0, 0): area 0.5 × 0.5 / 2 = 0.125,
    // centre x = 1 / 3 and y = 0.5 / 3 = 1 / 6.
    const std::vector<FillCase> cases = {
        {"no fill method shows everything", FillMethod::None, 0, 0.2f, true, 1, {0.5f, 0.5f}},
        {"horizontal from the left", FillMethod::Horizontal, 0, 0.25f, true, 0.25f, {0.125f, 0.5f}},
        {"horizontal from the right", FillMethod::Horizontal, 1, 0.25f, true, 0.25f, {0.875f, 0.5f}},
        {"vertical from the bottom", FillMethod::Vertical, 0, 0.4f, true, 0.4f, {0.5f, 0.2f}},
        {"vertical from the top", FillMethod::Vertical, 1, 0.4f, true, 0.4f, {0.5f, 0.8f}},
        {"amounts above 1 are full", FillMethod::Horizontal, 0, 1.7f, true, 1, {0.5f, 0.5f}},
        {"radial full", FillMethod::Radial360, 0, 1, true, 1, {0.5f, 0.5f}},
        {"radial half from the bottom clockwise covers the left", FillMethod::Radial360, 0, 0.5f, true, 0.5f,
         {0.25f, 0.5f}},
        {"radial half from the bottom counter-clockwise covers the right", FillMethod::Radial360, 0, 0.5f, false,
         0.5f, {0.75f, 0.5f}},
        {"radial half from the top clockwise covers the right", FillMethod::Radial360, 2, 0.5f, true, 0.5f,
         {0.75f, 0.5f}},
        {"radial quarter from the right clockwise is the bottom-right quarter", FillMethod::Radial360, 1, 0.25f, true,
         0.25f, {0.75f, 0.25f}},
        {"radial eighth stops at a corner", FillMethod::Radial360, 0, 0.125f, true, 0.125f, {0.5f - 0.5f / 3, 1 / 6.0f}},
        {"three quarters", FillMethod::Radial360, 0, 0.75f, true, 0.75f, {-1, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto fan = fillFan(c.method, c.origin, c.amount, c.clockwise);
        EXPECT_NEAR(fanArea(fan), c.area, 1e-5f);
        for (const Vec2& p : fan) {
            EXPECT_GE(p.x, -1e-6f);
            EXPECT_LE(p.x, 1 + 1e-6f);
            EXPECT_GE(p.y, -1e-6f);
            EXPECT_LE(p.y, 1 + 1e-6f);
        }
        // Area alone cannot tell the sides apart, as both halves have 0.5, so the centre decides.
        // A negative x marks a row that has no centre to compare.
        if (c.centroid.x >= 0) {
            const Vec2 g = areaCentroid(fan);
            EXPECT_NEAR(g.x, c.centroid.x, 1e-4f);
            EXPECT_NEAR(g.y, c.centroid.y, 1e-4f);
        }
    }
    EXPECT_TRUE(fillFan(FillMethod::Radial360, 0, 0, true).empty());
    EXPECT_TRUE(fillFan(FillMethod::Horizontal, 0, -0.5f, true).empty());
}

TEST_F(UiTest, ImageFillClampsAndDrawsItsPart) {
    SceneObject* o = place("Fuel", 100, 100, 200, 20);
    auto* img = o->add<UiImage>();
    img->fillMethod = FillMethod::Horizontal;
    img->setFillAmount(0.5f);
    frame();
    auto drawn = ui->drawList().byObject(o->id());
    ASSERT_EQ(drawn.size(), 1u);
    float maxX = 0;
    for (const Vec2& p : drawn[0]->points) maxX = std::max(maxX, p.x);
    EXPECT_FLOAT_EQ(maxX, 200.0f);  // half of 100..300
    // A gauge drained below empty stays at empty and draws nothing.
    img->setFillAmount(img->fillAmount() - 0.7f);
    EXPECT_EQ(img->fillAmount(), 0.0f);
    frame();
    EXPECT_TRUE(ui->drawList().byObject(o->id()).empty());
    img->setFillAmount(img->fillAmount() + 0.3f);
    EXPECT_FLOAT_EQ(img->fillAmount(), 0.3f);
}

TEST_F(UiTest, TweensFadeImagesAndGroups) {
    TweenSystem& tweens = TweenSystem::install(*engine);
    auto* cover = place("Cover", 0, 0, 800, 480)->add<UiImage>();
    auto* group = canvasObject->add<CanvasGroup>();
    tweens.fadeAlpha(*cover, 0, 0.5f);
    tweens.fadeAlpha(*group, 0.5f, 0.5f);
    // These 15 frames must leave the fades under way, the 30 further down must end them.
    for (int i = 0; i < 15; ++i) frame();
    ASSERT_EQ(ui->drawList().byObject(cover->object().id()).size(), 1u);
    const float mid = ui->drawList().byObject(cover->object().id())[0]->colour.a;
    EXPECT_GT(mid, 0.2f);
    EXPECT_LT(mid, 0.8f);
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_EQ(cover->alpha(), 0.0f);
    EXPECT_FLOAT_EQ(group->alpha(), 0.5f);
    EXPECT_TRUE(ui->drawList().byObject(cover->object().id()).empty());
    EXPECT_EQ(ui->graphicAt({400, 240}), nullptr);  // a clear cover lets the pointer through
}

}  // namespace
}  // namespace eng::test
