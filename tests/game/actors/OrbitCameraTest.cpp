// The orbit camera: drags swing and raise it, except inside the rectangles kept for buttons.
#include "ActorWorld.h"
#include "engine/ui/UiDrawList.h"
#include "game/actors/SmoothFollowOld.h"

namespace game::test {
namespace {

// Screen points (pixels from the bottom left of an 800 × 480 screen) clear of every free area.
constexpr float kClearY = 400;  // GUI y 80: above rect1, which covers GUI y 280 and down

class OrbitCameraTest : public ActorWorld {
public:
    OrbitCameraTest() {
        eng::SceneObject* pivot = object("Pivot", {0, 1, 0});
        pivot->setTag("Pivot");
        orbit = object("Camera", {0, 5, -10})->add<SmoothFollowOld>();
        orbit->rect2 = {0, 0, 100, 100};    // top-left corner, GUI pixels
        orbit->rect3 = {700, 0, 100, 100};  // top-right corner
        frames(1);
    }
    void mouse(float x, float y, bool down) {
        engine->input().setMousePosition({x, y});
        engine->input().setMouseButton(0, down);
        frames(1);
    }
    void phone() {
        engine->input().setPlatform(eng::Platform::Phone);
        orbit->platform = SmoothFollowOld::kPhone;
    }
    SmoothFollowOld* orbit = nullptr;
};

TEST_F(OrbitCameraTest, FreeAreaOneIsLaidOutForAnEightHundredByFourEightyDesign) {
    EXPECT_EQ(orbit->rect1, eng::ScreenRect(10, 280, 900, 300));
    engine->input().setScreenSize(1600, 960);
    EXPECT_EQ(orbit->getX(10), 20);
    EXPECT_EQ(orbit->getY(280), 560);
}

TEST_F(OrbitCameraTest, HorizontalMouseDragsTurnByHalfTheWholePixels) {
    const std::pair<float, float> rows[] = {{5, 2}, {-5, -2}, {1, 0}, {-1, 0}, {40.7f, 20}, {-3, -1}};
    for (const auto& [dx, degrees] : rows) {
        SCOPED_TRACE(dx);
        orbit->angle_offsetX = 0;
        mouse(400, kClearY, true);
        mouse(400 + dx, kClearY, true);
        EXPECT_EQ(orbit->angle_offsetX, degrees);
        mouse(400 + dx, kClearY, false);
    }
}

TEST_F(OrbitCameraTest, DraggingSharpensTheDampingsAndLettingGoSettlesThem) {
    mouse(400, kClearY, true);
    mouse(420, kClearY, true);
    EXPECT_EQ(orbit->heightDamping, 6);
    EXPECT_EQ(orbit->rotationDamping, 6);
    mouse(420, kClearY, false);
    EXPECT_EQ(orbit->rotationDamping, 2);
    EXPECT_EQ(orbit->heightDamping, 6);
    EXPECT_EQ(orbit->height, 2);
    frames(10);
    EXPECT_NEAR(orbit->height, 2.1f, 1e-4f);  // it creeps up by 0.01 a frame
}

TEST_F(OrbitCameraTest, PointerInsideAFreeAreaIsIgnoredAndNotRemembered) {
    mouse(400, kClearY, true);
    mouse(404, kClearY, true);   // +2
    mouse(50, 430, true);        // GUI (50, 50): inside rect2
    mouse(760, 450, true);       // inside rect3
    mouse(400, 100, true);       // GUI y 380: inside rect1
    EXPECT_EQ(orbit->angle_offsetX, 2);
    mouse(416, kClearY, true);   // measured from 404, the last point outside: +6
    EXPECT_EQ(orbit->angle_offsetX, 8);
    mouse(416, 100, false);      // a release inside a free area is ignored too
    EXPECT_EQ(orbit->rotationDamping, 6);
}

TEST_F(OrbitCameraTest, VerticalTouchDragsRaiseTheOrbitWithinItsLimits) {
    phone();
    auto& in = engine->input();
    const std::pair<float, float> rows[] = {{30, 1.2f}, {10, 0.5f}, {-10, 0}, {-30, 0}, {4, 0.2f}};
    for (const auto& [dy, lift] : rows) {
        SCOPED_TRACE(dy);
        // SetTarget puts the lift at the height: from 0, each row starts with no lift.
        orbit->height = 0;
        orbit->SetTarget(nullptr);
        in.touchDown(0, {400, kClearY - 50});
        frames(1);
        in.touchMove(0, {400, kClearY - 50 + dy});
        frames(1);
        EXPECT_NEAR(orbit->heightOffset(), lift, 1e-5f);
        in.touchUp(0, {400, kClearY - 50 + dy});
        frames(2);
    }
}

TEST_F(OrbitCameraTest, SecondFingerStopsAllOrbitInput) {
    phone();
    auto& in = engine->input();
    in.touchDown(0, {400, kClearY});
    frames(1);
    in.touchDown(1, {600, kClearY});
    in.touchMove(0, {440, kClearY});
    frames(1);
    EXPECT_EQ(orbit->angle_offsetX, 0);
    in.touchUp(1, {600, kClearY});
    frames(2);
    in.touchMove(0, {460, kClearY});
    frames(1);
    // The first finger's remembered point is still where it went down.
    EXPECT_EQ(orbit->angle_offsetX, 30);
}

TEST_F(OrbitCameraTest, GuiPassBoxesTheSceneSetFreeAreasOnly) {
    std::vector<eng::ScreenRect> boxes;
    for (const auto& c : ui->drawList().commands())
        if (c.kind == eng::UiDrawCommand::Kind::Box && c.guiPass) boxes.push_back(c.rect);
    EXPECT_EQ(boxes, (std::vector<eng::ScreenRect>{orbit->rect2, orbit->rect3}));
}

TEST_F(OrbitCameraTest, OrbitFollowsThePivotWithTheDragOffset) {
    orbit->angle_offsetX = 90;
    orbit->FirstHeightVal = 1;
    seconds(5);
    const eng::Vec3 p = orbit->transform().position();
    // Yaw 90: the camera sits 9.7 m along −x from the pivot, 2.5 m above it.
    EXPECT_NEAR(p.x, -(orbit->distance - 0.3f), 0.01f);
    EXPECT_NEAR(p.z, 0, 0.01f);
    EXPECT_NEAR(p.y, 1 + 1 + 0.5f, 0.01f);
}

}  // namespace
}  // namespace game::test
