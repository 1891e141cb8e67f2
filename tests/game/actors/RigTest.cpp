// The rod buttons: the wire's length and its clamps, the fisherman's turn and his animations.
#include <functional>

#include "BoatRig.h"

namespace game::test {
namespace {

// The rig's steps are set for 60 Hz frames and scale with a frame's real length.
struct RigTest : BoatRig {
    void framesAt(float hz, int n) {
        for (int i = 0; i < n; ++i) engine->frame(1.0f / hz);
    }
    void frames60(int n) { framesAt(60, n); }
};

struct WireCase {
    const char* what;
    float startLength;
    bool lengthen, shorten;
    int frameCount;
    eng::Vec3 scale;  // the wire's local scale afterwards
};

TEST_F(RigTest, WireGrowsAndShrinksByAFixedStepBetweenItsClamps) {
    // The boat's own scale gives the wire its x and z until a clamp puts them back to 0.6.
    hull->transform().setLocalScale({1.5f, 1, 2});
    const WireCase cases[] = {
        {"lengthen: 0.01 a frame, thickness from the boat", 0.5f, true, false, 10, {1.5f, 0.6f, 2}},
        {"lengthen past the top: exactly 0.9", 0.85f, true, false, 30, {0.6f, 0.9f, 0.6f}},
        {"shorten past the bottom: exactly 0.3", 0.35f, false, true, 30, {0.6f, 0.3f, 0.6f}},
        {"both: no change", 0.5f, true, true, 10, {1.5f, 0.5f, 2}},
        {"both at the top: the clamp then the step down", 0.9f, true, true, 1, {1.5f, 0.89f, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        wire->transform().setLocalScale({0.6f, c.startLength, 0.6f});
        if (c.lengthen) rig->ScaleBigDown();
        if (c.shorten) rig->ScaleSamllDown();
        frames60(c.frameCount);
        rig->ScaleBigUp();
        rig->ScaleSamllUp();
        const eng::Vec3 s = wire->transform().localScale();
        EXPECT_NEAR(s.x, c.scale.x, 1e-6f);
        EXPECT_NEAR(s.y, c.scale.y, 1e-4f);
        EXPECT_NEAR(s.z, c.scale.z, 1e-6f);
        if (c.scale.y == 0.9f || c.scale.y == 0.3f) {
            EXPECT_EQ(s.y, c.scale.y);  // exact at a clamp
        }
    }
}

// A second of line out is the same length on a 30, 60 or 120 Hz screen.
TEST_F(RigTest, TheLineRunsAtTheSameSpeedWhateverTheFrameRate) {
    for (const float hz : {30.0f, 60.0f, 120.0f}) {
        SCOPED_TRACE(hz);
        wire->transform().setLocalScale({0.6f, 0.3f, 0.6f});
        rig->ScaleBigDown();
        framesAt(hz, static_cast<int>(hz / 2));
        rig->ScaleBigUp();
        EXPECT_NEAR(wire->transform().localScale().y, 0.6f, 1e-3f);
    }
}

TEST_F(RigTest, RodButtonsWorkWhilePausedButTheHoldTimerStops) {
    box("Spot", "BoatTarget", {0, 0, 0}, {8, 4, 8}, true);
    seconds(1);
    ASSERT_TRUE(rig->holdTimerRunning());
    const float left = rig->time;
    engine->time().setTimeScale(0);
    wire->transform().setLocalScale({0.6f, 0.5f, 0.6f});
    rig->ScaleBigDown();
    rig->RotateRightDown();
    const float yaw = fisherman->transform().localEulerAngles().y;
    frames60(10);
    EXPECT_NEAR(wire->transform().localScale().y, 0.6f, 1e-4f);
    EXPECT_NEAR(eng::deltaAngle(yaw, fisherman->transform().localEulerAngles().y), 20, 1e-3f);
    EXPECT_EQ(rig->time, left);
}

struct TurnCase {
    float boatHeading;
    bool right, left;
    float yawPerFrame;  // degrees the fisherman turns each frame, relative to the boat
};

TEST_F(RigTest, TurnStepTakesTheBoatRotationsRawComponents) {
    // The boat's quaternion y (the sine of half its heading) is added to the 2 degrees.
    const TurnCase cases[] = {
        {0, true, false, 2},   {0, false, true, -2},   {180, true, false, 3},
        {180, false, true, -1}, {0, true, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "heading " << c.boatHeading << (c.right ? " right" : "")
                                        << (c.left ? " left" : ""));
        hull->transform().setEulerAngles({0, c.boatHeading, 0});
        fisherman->transform().setLocalEulerAngles({0, 0, 0});
        if (c.right) rig->RotateRightDown();
        if (c.left) rig->RotateLeftDown();
        frames60(3);
        rig->RotateRightUp();
        rig->RotateLeftUp();
        const eng::Vec3 e = fisherman->transform().localEulerAngles();
        EXPECT_NEAR(eng::deltaAngle(0, e.y), 3 * c.yawPerFrame, 1e-3f);
        EXPECT_NEAR(eng::deltaAngle(0, e.x), 0, 1e-3f);
    }
}

TEST_F(RigTest, FishermanWorksTheRodWhileAButtonIsHeld) {
    Player& p = *rig;
    const std::pair<std::function<void()>, std::function<void()>> buttons[] = {
        {[&p] { p.ScaleBigDown(); }, [&p] { p.ScaleBigUp(); }},
        {[&p] { p.ScaleSamllDown(); }, [&p] { p.ScaleSamllUp(); }},
        {[&p] { p.RotateRightDown(); }, [&p] { p.RotateRightUp(); }},
        {[&p] { p.RotateLeftDown(); }, [&p] { p.RotateLeftUp(); }},
    };
    rodCanvas->setActive(true);  // fishing has started
    for (const auto& button : buttons) {
        fishermanClips->play("action2");
        button.first();
        EXPECT_TRUE(fishermanClips->isPlaying("action6"));
        button.second();
        EXPECT_TRUE(fishermanClips->isPlaying("action2"));
    }
}


// With the rod panel up the keys work the rig as its buttons do; with the driving controls up the
// same keys leave the rig alone.
TEST_F(RigTest, KeysWorkTheRodOnlyWhileTheRodPanelIsUp) {
    struct Case {
        const char* key;
        bool (Player::*reads)() const;
    };
    const Case cases[] = {{"down", &Player::lengthening},  {"s", &Player::lengthening},
                          {"up", &Player::shortening},     {"w", &Player::shortening},
                          {"left", &Player::turningLeft},  {"right", &Player::turningRight}};
    for (const bool panelUp : {false, true}) {
        rodCanvas->setActive(panelUp);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.key) + (panelUp ? " with the rod panel" : " while driving"));
            fishermanClips->play("action2");
            engine->input().setKey(c.key, true);
            frames60(1);
            EXPECT_EQ((rig->*c.reads)(), panelUp);
            EXPECT_EQ(fishermanClips->isPlaying("action6"), panelUp);
            engine->input().setKey(c.key, false);
            frames60(1);
            EXPECT_FALSE((rig->*c.reads)());
        }
    }
    // A button held on the screen is not let go by a key nobody touched.
    rig->ScaleBigDown();
    frames60(3);
    EXPECT_TRUE(rig->lengthening());
    rig->ScaleBigUp();
}

}  // namespace
}  // namespace game::test
