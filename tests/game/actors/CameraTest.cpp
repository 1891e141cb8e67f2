// The play camera: which pivot it follows, and how it glides behind it.
#include "ActorWorld.h"
#include "game/actors/LookAt.h"
#include "game/actors/SmoothFollowCS.h"

namespace game::test {
namespace {

class CameraTest : public ActorWorld {
public:
    CameraTest() {
        craft = object("Craft", {0, 0, 0});
        for (const char* tag : {"Pivot", "PivotRight", "PivotUp", "PivotLeft"}) {
            eng::SceneObject* p = object(tag, {0, 1, 0}, craft);
            p->setTag(tag);
        }
        eye = object("Camera", {0, 5, -10});
        follow = eye->add<SmoothFollowCS>();
    }
    float cameraYaw() const { return eye->transform().eulerAngles().y; }

    eng::SceneObject* craft = nullptr;
    eng::SceneObject* eye = nullptr;
    SmoothFollowCS* follow = nullptr;
};

struct PivotCase {
    int pivotChange, winning, losing;
    const char* tag;
};

TEST(PivotChoice, LaterTestsReplaceEarlierOnes) {
    const PivotCase cases[] = {
        {0, 0, 0, "Pivot"},         {1, 0, 0, "PivotRight"},    {2, 0, 0, "PivotUp"},
        {3, 0, 0, "PivotLeft"},     {4, 0, 0, ""},              {9, 0, 0, ""},  // the counter itself; the camera wraps it
        {0, 1, 0, "WinningCamera"}, {0, 0, 1, "LosingCamera"},  {0, 1, 1, "LosingCamera"},
        {2, 1, 0, "PivotUp"},       {5, 1, 0, "WinningCamera"}, {-1, 0, 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SmoothFollowCS::pivotTagFor(c.pivotChange, c.winning, c.losing), c.tag)
            << c.pivotChange << " " << c.winning << " " << c.losing;
}

// The counter keeps counting; the camera takes its view from the count modulo 4, so the button
// goes round the four views for as long as the player presses it.
TEST_F(CameraTest, TheViewButtonGoesRoundTheFourViews) {
    const char* expected[] = {"Pivot", "PivotRight", "PivotUp", "PivotLeft", "Pivot", "PivotRight", "PivotUp",
                              "PivotLeft", "Pivot"};
    for (int presses = 0; presses < 9; ++presses) {
        StaticVariables::PivotChange = presses;
        frames(1);
        ASSERT_NE(follow->target, nullptr);
        EXPECT_EQ(follow->target->tag(), expected[presses]) << presses << " presses";
    }
}

TEST_F(CameraTest, YawGoesTheShortWayRound) {
    // Pivot heading 350 and the camera behind it at 10: the turn crosses 0, not 180.
    craft->transform().setEulerAngles({0, 350, 0});
    eye->transform().setPosition(eng::angleAxis(10, eng::axis::up) * eng::Vec3(0, 0, -10) + eng::Vec3(0, 6, 0));
    eye->transform().lookAt({0, 1, 0});
    ASSERT_NEAR(cameraYaw(), 10, 1e-3f);
    frames(1);
    // lerp angle(10, 350, 3 × 0.02) = 10 − 20 × 0.06
    EXPECT_NEAR(cameraYaw(), 8.8f, 1e-2f);
    seconds(5);
    EXPECT_NEAR(eng::deltaAngle(cameraYaw(), 350), 0, 0.1f);
    // Behind the pivot at the set distance, at its height plus `height`.
    const eng::Vec3 p = eye->transform().position();
    EXPECT_NEAR(glm::length(eng::Vec2(p.x, p.z)), follow->distance, 1e-3f);
    EXPECT_NEAR(p.y, 1 + follow->height, 0.01f);
}

TEST_F(CameraTest, PausedCameraHoldsYawAndHeightButStaysOnThePivot) {
    seconds(1);
    engine->time().setTimeScale(0);
    const float yaw = cameraYaw();
    const float y = eye->transform().position().y;
    const eng::Vec3 before = eye->transform().position();
    craft->transform().setPosition({4, 3, 2});
    craft->transform().setEulerAngles({0, 120, 0});
    frames(3);
    EXPECT_NEAR(cameraYaw(), yaw, 1e-3f);
    EXPECT_NEAR(eye->transform().position().y, y, 1e-5f);
    const eng::Vec3 moved = eye->transform().position() - before;
    EXPECT_NEAR(moved.x, 4, 1e-4f);
    EXPECT_NEAR(moved.z, 2, 1e-4f);
    // Still looking at the pivot, however its height changed.
    const eng::Vec3 towards = glm::normalize(eng::Vec3(4, 4, 2) - eye->transform().position());
    EXPECT_GT(glm::dot(eye->transform().forward(), towards), 0.9999f);
}

TEST_F(CameraTest, PivotThatGoesAwayLeavesTheCameraStanding) {
    StaticVariables::PivotChange = 3;
    frames(1);
    engine->findWithTag("PivotLeft")->destroy();
    frames(1);
    const eng::Vec3 at = eye->transform().position();
    frames(2);
    EXPECT_EQ(eye->transform().position(), at);
    EXPECT_EQ(follow->target, nullptr);
}

TEST_F(CameraTest, LookAtTurnsTowardsTheEnemy) {
    eng::SceneObject* dolphin = object("Dolphin", {10, 0, 0});
    dolphin->setTag("Enemy");
    auto* watcher = object("Watcher")->add<LookAt>();
    frames(1);
    EXPECT_GT(glm::dot(watcher->transform().forward(), eng::axis::right), 0.9999f);
    dolphin->transform().setPosition({0, 0, -10});
    frames(1);
    EXPECT_GT(glm::dot(watcher->transform().forward(), -eng::axis::forward), 0.9999f);
    // An enemy out of play gives way to the one still in it.
    dolphin->setActive(false);
    object("Shark", {0, 0, 10})->setTag("Enemy");
    frames(1);
    EXPECT_GT(glm::dot(watcher->transform().forward(), eng::axis::forward), 0.9999f);
}

}  // namespace
}  // namespace game::test
