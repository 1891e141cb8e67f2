// The points label of a caught fish: its number, where it sits on the screen and its fade.
#include <set>

#include "ActorWorld.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiDrawList.h"
#include "game/actors/Point.h"

namespace game::test {
namespace {

// These tests put points labels on caught fish in front of one shared camera, run frames, then
// check the result. Text and rectangles are read from the GUI draw list, while the anchor, fade
// and clock come from the Point itself. A label needs one frame after it is made before it has an
// anchor or anything drawn.
class PointTest : public ActorWorld {
public:
    PointTest() {
        eng::SceneObject* eye = object("Camera", {0, 0, -10});
        cam = eye->add<eng::Camera>();
    }
    Point* label(float points, const eng::Vec3& at = {0, 0, 0}) {
        auto* p = object("Fish", at)->add<Point>();
        p->value = points;
        p->Cam = cam;
        return p;
    }
    // The pointers refer to entries of the draw list itself, so use them before running another
    // frame.
    std::vector<const eng::UiDrawCommand*> drawn(const std::string& text) const {
        std::vector<const eng::UiDrawCommand*> out;
        for (const auto& c : ui->drawList().commands())
            if (c.kind == eng::UiDrawCommand::Kind::Text && c.guiPass && c.text == text) out.push_back(&c);
        return out;
    }
    eng::Camera* cam = nullptr;
};

// Ties go to the even neighbour: 2.5 gives 2 but 3.5 gives 4, while 7.4 simply rounds down to 7.
TEST_F(PointTest, LabelShowsTheWholePointsHalvesToEven) {
    const std::pair<float, const char*> rows[] = {{25, "+25"}, {2.5f, "+2"}, {3.5f, "+4"}, {7.4f, "+7"}, {0, "+0"}};
    for (const auto& [points, text] : rows) {
        SCOPED_TRACE(text);
        Point* p = label(points);
        frames(1);
        EXPECT_EQ(drawn(text).size(), 2u);  // shadow and text
        p->object().destroy();
        frames(1);
    }
}

TEST_F(PointTest, LabelSitsAtHalfTheScreenHeightAndOverTheCatch) {
    // The odd height shows that the half pixel is dropped: 1081 / 2 is 540.
    for (int height : {1081, 480}) {
        SCOPED_TRACE(height);
        engine->input().setScreenSize(800, height);
        Point* p = label(25, {0, 0, 5});
        frames(1);
        EXPECT_EQ(p->labelTop(), static_cast<float>(height / 2));
        // The anchor is scattered at random, so the expected x is projected from it and not from
        // the fish's position.
        const float sx = cam->worldToScreenPoint(p->anchor()).x;
        auto cmds = drawn("+25");
        ASSERT_EQ(cmds.size(), 2u);
        EXPECT_EQ(cmds[0]->rect, eng::ScreenRect(sx + 8, p->labelTop() - 2, 80, 70));
        EXPECT_EQ(cmds[1]->rect, eng::ScreenRect(sx + 10, p->labelTop(), 120, 120));
        // Left alive, this label would add its own two "+25" commands to the next height's count.
        p->object().destroy();
        frames(1);
    }
}

TEST_F(PointTest, AnchorIsTheCatchScatteredByAWholeMetreAtMost) {
    std::set<float> xs, zs;
    // Each axis draws either -1 or 0, so many labels are needed for both values to turn up.
    for (int i = 0; i < 24; ++i) {
        Point* p = label(1, {3, 1, 7});
        frames(1);
        const eng::Vec3 d = p->anchor() - eng::Vec3(3, 1, 7);
        EXPECT_EQ(d.y, 0);
        xs.insert(d.x);
        zs.insert(d.z);
        // Where the fish goes next does not move the label.
        p->transform().setPosition({50, 50, 50});
        frames(1);
        EXPECT_EQ(p->anchor(), d + eng::Vec3(3, 1, 7));
        p->object().destroy();
    }
    EXPECT_EQ(xs, (std::set<float>{-1, 0}));
    EXPECT_EQ(zs, (std::set<float>{-1, 0}));
}

// Alpha is (57 - clock) / 7 without clamping: 53.5 gives 0.5, 0 gives about 8.14 and 60 goes below
// zero.
TEST_F(PointTest, LabelStaysOpaqueUntilItsClockReaches50AndIsGoneAt57) {
    const std::pair<float, float> rows[] = {{0, 1 + 50.0f / 7}, {50, 1}, {53.5f, 0.5f}, {57, 0}, {60, -3.0f / 7}};
    for (const auto& [clock, alpha] : rows) EXPECT_NEAR(Point::alphaAt(clock), alpha, 1e-5f) << clock;
}

TEST_F(PointTest, ClockRunsAtEveryGuiPassAndStopsWhilePaused) {
    Point* p = label(25);
    frames(1);  // set-up, and a first pass
    const float start = p->hitEffect();
    seconds(1);
    EXPECT_NEAR(p->hitEffect() - start, 10, 1e-3f);
    ui->setGuiPassesPerFrame(2);
    seconds(1);
    // One second at two passes a frame adds 20 to the earlier 10.
    EXPECT_NEAR(p->hitEffect() - start, 30, 1e-3f);
    engine->time().setTimeScale(0);
    const float held = p->hitEffect();
    frames(10);
    EXPECT_EQ(p->hitEffect(), held);
}

}  // namespace
}  // namespace game::test
