// The joystick riders: the knob's clamp, the speed tiers and their turns, backward steps, the
// idle clips, grabbing and letting go by mouse and by touch.
#include "ActorWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "game/actors/PlayerJoyStick.h"
#include "game/actors/PlayerJoyStickMouse.h"
#include "game/actors/SmoothFollowOld.h"

namespace game::test {
namespace {

// Drives the two joystick riders through simulated mouse and touch input and checks the knob, the
// rider's movement and the clips. Drags are given as fractions of the screen, turned into pixels
// for the input and read back from the knob's rectangle. Input set by a test takes effect only
// when frames run, so a grab needs a frame with the pointer on the knob before the drag starts.
// Both riders move the same character, which is why a test that puts them on one knob removes or
// disables the first before adding the second.
constexpr eng::Vec2 kRest{0.15f, 0.14f};  // normalised; 800 × 480 pixels on the test screen

// A knob image 60 units across resting at kRest, a character tagged "Player" and a camera.
class JoystickTest : public ActorWorld {
public:
    JoystickTest() {
        eng::SceneObject* canvas = object("Canvas");
        canvas->add<eng::Canvas>();
        knob = object("Knob", eng::Vec3(0), canvas);
        auto* rect = knob->add<eng::UiRect>();
        // Both anchors on one point, so the knob's centre is at rest whenever its anchored
        // position is zero.
        rect->anchorMin = rect->anchorMax = kRest;
        rect->sizeDelta = {60, 60};
        knob->add<eng::UiImage>();
        rider = object("Rider");
        rider->setTag("Player");
        // "idle1" and "idle 1" are two different clips: the mouse rider plays the first, the touch
        // rider the one with the space.
        anim = clips(*rider, {"idle1", "idle 1", "run", "runF", "walk"});
        camera = object("Camera", {0, 3, -8});
    }
    // The rest point (0.15, 0.14) becomes pixel (120, 67.2).
    static eng::Vec2 px(const eng::Vec2& n) { return {n.x * 800, n.y * 480}; }
    eng::Vec2 knobAt() const { return {knob->get<eng::UiRect>()->screenRect().centre().x / 800,
                                       knob->get<eng::UiRect>()->screenRect().centre().y / 480}; }
    // Measured as a signed difference from 0, so a small turn to either side stays a small number
    // instead of jumping to nearly 360.
    float heading() const { return eng::deltaAngle(0, rider->transform().eulerAngles().y); }
    // Mouse down on the knob, then the pointer to rest + drag.
    void grabAndDrag(const eng::Vec2& drag) {
        engine->input().setMousePosition(px(kRest));
        engine->input().setMouseButton(0, true);
        frames(1);
        // No frame runs after this move; the caller has to run one before the drag shows.
        engine->input().setMousePosition(px(kRest + drag));
    }

    eng::SceneObject* knob = nullptr;
    eng::SceneObject* rider = nullptr;
    eng::SceneObject* camera = nullptr;
    eng::Animation* anim = nullptr;
    eng::LogCapture log;
};

TEST_F(JoystickTest, MouseKnobIsClampedAndTheDragLengthPicksTheSpeedTier) {
    struct Row {
        eng::Vec2 drag;
        float maxDelta;
        eng::Vec2 knob;   // offset from rest
        float tier;
    } rows[] = {
        {{0.2f, 0}, 0.05f, {0.05f, 0}, 1.5f},  // clamped to the largest displacement
        {{0.03f, 0}, 0.05f, {0.03f, 0}, 0.5f},
        {{0, 0.045f}, 0.05f, {0, 0.045f}, 1.5f},
        {{0.2f, 0}, 0.1f, {0.1f, 0}, 3},  // a wider throw reaches the top tier
    };
    auto* stick = knob->add<PlayerJoyStickMouse>();
    frames(1);
    for (const Row& r : rows) {
        // The sum only names the row in a failure message; it differs for each one: 0.25, 0.08,
        // 0.095 and 0.3.
        SCOPED_TRACE(r.drag.x + r.drag.y + r.maxDelta);
        stick->maxJoyDelta = r.maxDelta;
        rider->transform().setPosition(eng::Vec3(0));
        rider->transform().setEulerAngles(eng::Vec3(0));
        grabAndDrag(r.drag);
        // This frame takes in the drag. Turn and step are measured over the next one, when knob
        // and tier are already settled.
        frames(1);
        EXPECT_NEAR(knobAt().x - kRest.x, r.knob.x, 1e-4f);
        EXPECT_NEAR(knobAt().y - kRest.y, r.knob.y, 1e-4f);
        EXPECT_EQ(stick->speedTier(), r.tier);
        // Turn a frame: sideways drag × tier × 10 degrees; forward at playerSpeed × tier.
        const float h0 = heading();
        const eng::Vec3 p0 = rider->transform().position();
        frames(1);
        // First row: 0.05 × 1.5 × 10 = 0.75 degrees. The third row drags straight up and must not
        // turn at all.
        EXPECT_NEAR(heading() - h0, r.knob.x * r.tier * 10, 1e-3f);
        // First row: 0.5 × 1.5 × 0.02 s = 0.015 units.
        EXPECT_NEAR(glm::length(rider->transform().position() - p0), 0.5f * r.tier * kFrame, 1e-5f);
        EXPECT_TRUE(StaticVariables::isHorseMoving);
        engine->input().setMouseButton(0, false);
        frames(1);
        EXPECT_NEAR(knobAt().x, kRest.x, 1e-4f) << "let go: back to rest";
        EXPECT_FALSE(StaticVariables::isHorseMoving);
    }
    ASSERT_NE(anim->current(), nullptr);
    EXPECT_EQ(anim->current()->name, "idle1") << "the idle clip after letting go";

    // Held sideways while play is frozen: no turn, and letting go still brings the knob back.
    engine->time().setTimeScale(0);
    grabAndDrag({0.2f, 0});
    const float h0 = heading();
    frames(5);
    EXPECT_EQ(heading(), h0);
    engine->input().setMouseButton(0, false);
    frames(1);
    EXPECT_NEAR(knobAt().x, kRest.x, 1e-4f);
}

TEST_F(JoystickTest, KnobHeldLowStepsBackwardsAtTenUnitsASecond) {
    struct Row {
        const char* what;
        bool touchOnly;
    } rows[] = {{"mouse", false}, {"touch", true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // The cast gives both branches a common type, since pointers to two different riders
        // cannot meet in one conditional expression.
        eng::Behaviour* stick = r.touchOnly ? static_cast<eng::Behaviour*>(knob->add<PlayerJoyStick>())
                                            : knob->add<PlayerJoyStickMouse>();
        frames(1);
        rider->transform().setPosition(eng::Vec3(0));
        // The knob ends at 0.14 - 0.05 = 0.09, under the 0.11 line.
        const eng::Vec2 low = kRest + eng::Vec2(0.01f, -0.05f);  // short drag, knob below 0.11
        if (r.touchOnly) {
            engine->input().touchDown(0, px(kRest));
            frames(1);
            engine->input().touchMove(0, px(low));
        } else {
            grabAndDrag(low - kRest);
        }
        frames(2);  // the first move still starts from rest, which is high
        const float z0 = rider->transform().position().z;
        // 50 frames of 0.02 s make one second, so the rider should be 10 units further back.
        frames(50);
        EXPECT_NEAR(rider->transform().position().z - z0, -10, 0.05f);
        EXPECT_GT(log.count("backward"), 49);
        if (r.touchOnly) engine->input().touchUp(0, px(low));
        else engine->input().setMouseButton(0, false);
        frames(2);
        EXPECT_NEAR(knobAt().y, kRest.y, 1e-4f);
        // The next row puts the other rider on the same knob, so this one has to go first and the
        // knob back to its rest position.
        engine->destroy(*stick);
        knob->get<eng::UiRect>()->anchoredPosition = {0, 0};
        frames(1);
    }
}

TEST_F(JoystickTest, IdleClipsTurnRoundWithoutIndexZero) {
    auto* mouse = knob->add<PlayerJoyStickMouse>();
    // It sits on an object of its own, so both riders can live side by side; they still share the
    // character and its clips.
    auto* touch = object("Knob2")->add<PlayerJoyStick>();
    frames(1);
    // The index starts at 3 and goes from 5 back to 1, never through 0. Eleven rounds pass that
    // point twice.
    const std::vector<int> expected{3, 4, 5, 1, 2, 3, 4, 5, 1, 2, 3};
    std::vector<int> seenMouse, seenTouch;
    for (size_t k = 0; k < expected.size(); ++k) {
        seenMouse.push_back(mouse->nextIdleClip());
        seenTouch.push_back(touch->nextIdleClip());
        mouse->runIdleAnim();
        // The touch rider runs last in each round, so the clip left playing at the end is its own.
        touch->runIdleAnim();
    }
    EXPECT_EQ(seenMouse, expected);
    EXPECT_EQ(seenTouch, expected);
    ASSERT_NE(anim->current(), nullptr);
    EXPECT_EQ(anim->current()->name, "idle 1") << "the touch rider's idle clips";
}

TEST_F(JoystickTest, TouchRiderMovesOnlyForOneTouchOnTheLeftHalf) {
    auto* stick = knob->add<PlayerJoyStick>();
    frames(1);
    const eng::Vec2 drag = kRest + eng::Vec2(0, 0.045f);  // straight up, tier 2
    // Finger 3 rather than 0, so the rider has to follow the finger that took the knob and not
    // simply the first number.
    engine->input().touchDown(3, px(kRest));
    frames(1);
    EXPECT_TRUE(stick->held());
    EXPECT_EQ(log.count("bbb"), 1);
    engine->input().touchMove(3, px(drag));
    frames(1);
    // The same upward drag of 0.045 gives the mouse rider tier 1.5; the touch rider has tiers of
    // its own.
    EXPECT_EQ(stick->speedTier(), 2);
    ASSERT_NE(anim->current(), nullptr);
    EXPECT_EQ(anim->current()->name, "walk");
    // Applies a change of input, runs five frames and tells whether the character moved in them.
    const auto moved = [&](auto&& step) {
        const eng::Vec3 p = rider->transform().position();
        step();
        frames(5);
        return glm::length(rider->transform().position() - p) > 1e-5f;
    };
    EXPECT_TRUE(moved([] {}));
    // x = 500 is beyond the middle at 400. The hold itself survives, since moving back to the left
    // is enough to ride on without a new touch.
    EXPECT_FALSE(moved([&] { engine->input().touchMove(3, {500, 200}); })) << "right half";
    EXPECT_TRUE(moved([&] { engine->input().touchMove(3, px(drag)); }));
    // This finger is on the left half too, so it is the number of touches that stops the rider,
    // not their place. The first finger keeps the knob and rides on once the second lifts.
    EXPECT_FALSE(moved([&] { engine->input().touchDown(4, {200, 300}); })) << "a second finger";
    EXPECT_TRUE(stick->held());
    engine->input().touchUp(4, {200, 300});
    EXPECT_TRUE(moved([] {}));
    StaticVariables::game_Pause = true;
    EXPECT_FALSE(moved([] {})) << "paused";
    StaticVariables::game_Pause = false;
    // A drag with a sideways part, because a drag straight up could not show whether the frozen
    // rider still turns.
    engine->input().touchMove(3, px(kRest + eng::Vec2(0.03f, 0.03f)));  // a turning drag
    engine->time().setTimeScale(0);
    const float h = heading();
    EXPECT_FALSE(moved([] {})) << "frozen under a panel";
    EXPECT_EQ(heading(), h);
    engine->time().setTimeScale(1);

    // The knob lets go once no finger is left, wherever the last one lifted.
    engine->input().touchUp(3, {600, 400});
    frames(2);
    EXPECT_FALSE(stick->held());
    EXPECT_EQ(stick->touchToWatch, -1);
    EXPECT_EQ(log.count("bbbbbbbbb"), 1);
    EXPECT_FALSE(moved([] {}));
}

TEST_F(JoystickTest, TouchRiderTiersAndTheMouseRiderOnAPhone) {
    struct Row {
        eng::Vec2 drag;
        // The first drag is about 0.022 long and gives tier 1, the second 0.05 and tier 2. Each
        // row lifts the finger, so the next starts from rest.
        float tier;
    } rows[] = {{{0.01f, 0.02f}, 1}, {{0, 0.05f}, 2}};
    auto* stick = knob->add<PlayerJoyStick>();
    frames(1);
    for (const Row& r : rows) {
        engine->input().touchDown(0, px(kRest));
        frames(1);
        engine->input().touchMove(0, px(kRest + r.drag));
        frames(1);
        EXPECT_EQ(stick->speedTier(), r.tier);
        engine->input().touchUp(0, px(kRest + r.drag));
        frames(2);
    }
    // The mouse rider goes onto the same knob below, and two active riders would both move it.
    stick->setEnabled(false);

    // On a phone the mouse rider follows the touch that holds the knob and lets go when it ends.
    engine->input().setPlatform(eng::Platform::Phone);
    auto* mouse = knob->add<PlayerJoyStickMouse>();
    frames(1);
    engine->input().touchDown(2, px(kRest));
    frames(1);
    EXPECT_TRUE(mouse->held());
    engine->input().touchMove(2, px(kRest + eng::Vec2(0.02f, 0.01f)));
    frames(1);
    EXPECT_NEAR(knobAt().x - kRest.x, 0.02f, 1e-4f);
    engine->input().touchUp(2, px(kRest + eng::Vec2(0.02f, 0.01f)));
    frames(1);
    EXPECT_FALSE(mouse->held());
    EXPECT_NEAR(knobAt().x, kRest.x, 1e-4f);
}

TEST_F(JoystickTest, GrabbingTheKnobLinesCharacterAndCameraUpOncePerHold) {
    camera->transform().setEulerAngles({0, 70, 0});
    auto* orbit = camera->add<SmoothFollowOld>();
    orbit->setEnabled(false);  // only its drag offset matters here
    // Any value but zero will do: the grab has to clear it, even though the component is disabled.
    orbit->angle_offsetX = 33;
    rider->transform().setEulerAngles({0, 10, 0});
    auto* stick = knob->add<PlayerJoyStickMouse>();
    stick->MainCamera = camera;
    frames(1);
    grabAndDrag({0, 0});
    // The character takes over the camera's heading, 10 to 70 degrees, and the camera keeps its
    // own. This is checked straight after the grab, so it happens in the frame that takes the
    // knob.
    EXPECT_NEAR(heading(), 70, 1e-3f);
    EXPECT_NEAR(eng::deltaAngle(0, camera->transform().eulerAngles().y), 70, 1e-3f);
    EXPECT_EQ(orbit->angle_offsetX, 0);
    engine->input().setMouseButton(0, false);
    frames(1);

    // The button was let go above, so the next grab is a new hold and would turn the character to
    // 120 if this flag did not forbid it. The flag is static and is put back at the end.
    StaticVariables::NoSideRotate = true;
    camera->transform().setEulerAngles({0, 120, 0});
    grabAndDrag({0, 0});
    EXPECT_NEAR(heading(), 70, 1e-2f) << "no alignment while side turns are off";
    StaticVariables::NoSideRotate = false;
}

}  // namespace
}  // namespace game::test
