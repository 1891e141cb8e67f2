// The boat's throttle and the pushes and turns its buttons and arrow keys give.
#include <cmath>

#include "ActorWorld.h"
#include "game/actors/boat.h"

namespace game::test {
namespace {

class BoatTest : public ActorWorld {
public:
    BoatTest() {
        hull = object("Boat");
        hull->add<eng::BoxCollider>()->setSize({2, 1, 4});
        body = floatingBody(*hull);
        drive = hull->add<boat>();
        frames(1);  // the set-up step opens the controls
    }
    eng::SceneObject* hull = nullptr;
    eng::RigidBody* body = nullptr;
    boat* drive = nullptr;
};

struct ThrottleCase {
    const char* what;
    float start;         // throttle before
    bool forwardButton;  // held for the whole time
    bool upKey;
    float timeScale;
    float seconds;
    float expected;
    float tolerance;
};

TEST_F(BoatTest, ThrottleRisesDecaysAndHoldsItsFloor) {
    const ThrottleCase cases[] = {
        // One frame's rise (40 at 50 frames a second) may carry it past the top.
        {"forward from standing: 1000 to 5000 in 2 s", 1000, true, false, 1, 2.0f, 5000, 40.5f},
        {"released at 5000: down to 2500 in 5 s", 5000, false, false, 1, 5.0f, 2500, 0.5f},
        {"released at 5000: half way after 2.5 s", 5000, false, false, 1, 2.5f, 3750, 0.5f},
        {"released at 5000: never below the floor", 5000, false, false, 1, 9.0f, 2500, 10.5f},
        {"never past 2500: no decay", 1000, false, false, 1, 3.0f, 1000, 0},
        {"up key alone: rises and decays at once (net 1500 per second)", 3000, false, true, 1, 1.0f, 4500, 0.5f},
        {"paused: nothing changes", 1000, true, true, 0, 1.0f, 1000, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        drive->accellerateSpeed = c.start;
        drive->forward = c.forwardButton;
        engine->input().setKey("up", c.upKey);
        engine->time().setTimeScale(c.timeScale);
        seconds(c.seconds);
        EXPECT_NEAR(drive->accellerateSpeed, c.expected, c.tolerance);
        engine->input().setKey("up", false);
        engine->time().setTimeScale(1);
    }
}

TEST_F(BoatTest, ThrottleStaysOnceItPassedTheTopAndRestartsWhereItFell) {
    drive->ForwardDown();
    seconds(2.0f);
    const float top = drive->accellerateSpeed;
    EXPECT_GE(top, 5000.0f);
    seconds(1.0f);
    EXPECT_EQ(drive->accellerateSpeed, top);

    drive->ForwardUp();
    seconds(2.0f);
    const float fallen = drive->accellerateSpeed;
    EXPECT_NEAR(fallen, top - 1000, 0.5f);
    drive->ForwardDown();
    seconds(0.5f);
    EXPECT_NEAR(drive->accellerateSpeed, fallen + 1000, 0.5f);
}

struct PushCase {
    const char* what;
    bool forward, backward, right, left;
    float speedAhead;  // metres per second along the bow after one frame's push at a throttle of 5000
    int turn;          // sign of the turning speed about y: +1 bow to the right
};

TEST_F(BoatTest, ButtonsPushAlongTheBowAndTurnAboutTheVertical) {
    // Mass 1 kg, one frame of 0.02 s: a push of F × 0.02 newtons acting for 0.02 s.
    const PushCase cases[] = {
        {"forward", true, false, false, false, 5000 * 0.02f * 0.02f, 0},
        {"backward: half the throttle astern (after one frame's decay)", false, true, false, false,
         -(5000 - 500 * 0.02f) * 0.02f * 0.5f * 0.02f, 0},
        {"forward and backward: half the throttle ahead", true, true, false, false, 5000 * 0.02f * 0.5f * 0.02f, 0},
        {"right", false, false, true, false, 0, +1},
        {"left", false, false, false, true, 0, -1},
        {"right and left cancel", false, false, true, true, 0, 0},
    };
    // Heading 90: the bow points along +x, so a push "ahead" must not come out along +z.
    hull->transform().setEulerAngles({0, 90, 0});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        body->setVelocity(eng::Vec3(0));
        body->setAngularVelocity(eng::Vec3(0));
        drive->accellerateSpeed = 5000;
        drive->forward = c.forward;
        drive->backward = c.backward;
        drive->right = c.right;
        drive->left = c.left;
        frames(1);  // the push is given
        drive->forward = drive->backward = drive->right = drive->left = false;
        frames(1);  // and acts in the next step
        const eng::Vec3 v = body->velocity();
        EXPECT_NEAR(v.x, c.speedAhead, 1e-4f);
        EXPECT_NEAR(v.z, 0, 1e-4f);
        const float spin = body->angularVelocity().y;
        if (c.turn == 0) {
            EXPECT_NEAR(spin, 0, 1e-4f);
        } else {
            EXPECT_GT(spin * static_cast<float>(c.turn), 0.1f);
        }
        hull->transform().setEulerAngles({0, 90, 0});
    }
}

TEST_F(BoatTest, ArrowKeysDriveLikeTheButtons) {
    drive->accellerateSpeed = 5000;
    engine->input().setKey("up", true);
    engine->input().setKey("right", true);
    frames(2);
    engine->input().setKey("up", false);
    engine->input().setKey("right", false);
    EXPECT_GT(body->velocity().z, 0.1f);
    EXPECT_GT(body->angularVelocity().y, 0.1f);
}

TEST_F(BoatTest, ClosedControlsMoveNothingButTheFlagsStillFollowTheButtons) {
    drive->canControl = false;
    drive->ForwardDown();
    drive->RightDown();
    engine->input().setKey("down", true);
    seconds(1.0f);
    EXPECT_TRUE(drive->forward);
    EXPECT_TRUE(drive->right);
    EXPECT_EQ(drive->accellerateSpeed, 1000.0f);
    EXPECT_EQ(body->velocity(), eng::Vec3(0));
    EXPECT_EQ(body->angularVelocity(), eng::Vec3(0));
    drive->ForwardUp();
    EXPECT_FALSE(drive->forward);
}

TEST_F(BoatTest, SpeedReadoutFollowsTheBodyEvenWithTheControlsClosed) {
    struct Row { eng::Vec3 velocity; float readout; };
    const Row rows[] = {
        {{0, 0, 10}, 9},      // 8.7
        {{0, 0, -10}, 9},     // astern reads the same
        {{4, 0, 6}, 9},       // x and z add up
        {{5, 3, -5}, 0},      // ...and may cancel; y does not count
    };
    drive->canControl = false;
    for (const auto& r : rows) {
        body->setVelocity(r.velocity);
        frames(1);
        EXPECT_EQ(drive->speedReadout(), r.readout);
    }
}

}  // namespace
}  // namespace game::test
