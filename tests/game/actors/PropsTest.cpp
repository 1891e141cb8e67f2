// The small scene behaviours: spinning props, the mode switch, the floater and the movers.
#include "ActorWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/actors/AnimationHandler.h"
#include "game/actors/FisherBoat.h"
#include "game/actors/Floater.h"
#include "game/actors/PlayerCubeRotate.h"
#include "game/actors/Rotate.h"
#include "game/actors/SetAquiraim.h"
#include "game/actors/boat.h"
#include "game/actors/switchMode.h"

namespace game::test {
namespace {

using PropsTest = ActorWorld;

TEST_F(PropsTest, RotateSpinsTheHeadingAndKeepsTheTilt) {
    eng::SceneObject* prop = object("Prop");
    prop->transform().setEulerAngles({20, 30, 0});
    prop->add<Rotate>();
    seconds(1);
    const eng::Vec3 e = prop->transform().eulerAngles();
    EXPECT_NEAR(e.x, 20, 1e-3f);
    EXPECT_NEAR(e.y, 130, 1e-2f);
    EXPECT_NEAR(eng::deltaAngle(0, e.z), 0, 1e-3f);
}

TEST_F(PropsTest, PlayerCubeRotateTurnsItsOwnUpAxisAtTurnsPerSecond) {
    eng::SceneObject* cube = object("Cube");
    cube->transform().setEulerAngles({90, 0, 0});  // tilted: its own up lies along world +z
    cube->add<PlayerCubeRotate>()->speed = 0.25f;
    const eng::Vec3 up = cube->transform().up();
    const eng::Vec3 fwd = cube->transform().forward();
    seconds(1);
    // A quarter turn about its own up axis: that axis stays, forward swings to where right was.
    EXPECT_GT(glm::dot(cube->transform().up(), up), 0.9999f);
    EXPECT_NEAR(glm::dot(cube->transform().forward(), fwd), 0, 1e-3f);
}

TEST_F(PropsTest, SetAquiraimGoesStraightToItsGoalWhenToldAndStopsThere) {
    object("Goal", {0, 0, 1})->setTag("NK3");
    eng::SceneObject* fishTank = object("Tank");
    auto* mover = fishTank->add<SetAquiraim>();
    mover->speed = 2;
    seconds(1);
    EXPECT_EQ(fishTank->transform().position(), eng::Vec3(0));  // not yet told
    mover->getMove = true;
    seconds(0.2f);
    EXPECT_NEAR(fishTank->transform().position().z, 0.4f, 1e-4f);
    seconds(1);
    EXPECT_EQ(fishTank->transform().position(), eng::Vec3(0, 0, 1));
}

TEST_F(PropsTest, FisherBoatIsPushedAlongWorldForwardWhicheverWayItFaces) {
    eng::SceneObject* drifter = object("Drifter");
    drifter->transform().setEulerAngles({0, 135, 0});
    drifter->add<eng::BoxCollider>();
    eng::RigidBody* body = floatingBody(*drifter, 2);
    drifter->add<FisherBoat>()->force = 500;
    frames(2);  // pushed in the first frame, moved in the second step
    // 500 × 0.02 N for 0.02 s on 2 kg.
    const eng::Vec3 v = body->velocity();
    EXPECT_NEAR(v.z, 500 * 0.02f * 0.02f / 2, 1e-4f);
    EXPECT_NEAR(v.x, 0, 1e-5f);
    engine->time().setTimeScale(0);
    frames(5);
    EXPECT_NEAR(body->velocity().z, v.z, 1e-6f);
}

// A drifting boat never runs into the player's boat ahead of it: it holds off, backing and sliding
// aside, while one behind or beside it, or far ahead, leaves its drift alone.
TEST_F(PropsTest, FisherBoatKeepsClearOfThePlayersBoatAhead) {
    struct Case {
        const char* what;
        eng::Vec3 player;
        bool givesWay;
    };
    const Case cases[] = {{"dead ahead, stopped at a spot", {0, 0, 10}, true},
                          {"ahead and to the left", {-4, 0, 9}, true},
                          {"behind", {0, 0, -8}, false},
                          {"far ahead", {0, 0, 400}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::SceneObject* hull = object(std::string("Player ") + c.what, c.player);
        hull->setTag("Player");
        eng::SceneObject* drifter = object("Drifter");
        drifter->add<eng::BoxCollider>();
        eng::RigidBody* body = floatingBody(*drifter, 1);
        auto* push = drifter->add<FisherBoat>();
        push->force = 300;
        push->keepClear = 14;
        EXPECT_EQ(FisherBoat::givesWay({0, 0, 0}, eng::axis::forward, c.player, 14), c.givesWay);
        float closest = 1e9f;
        for (int i = 0; i < 500; ++i) {  // ten seconds
            frames(1);
            eng::Vec3 gap = hull->transform().position() - drifter->transform().position();
            gap.y = 0;
            closest = std::min(closest, glm::length(gap));
        }
        if (c.givesWay) {
            EXPECT_GT(closest, 6.0f) << "the drifter closed in on the player";
            // Off the line, away from the player's side.
            EXPECT_GT(std::fabs(drifter->transform().position().x), 1.0f);
            EXPECT_LT(drifter->transform().position().x * c.player.x, 1e-3f);
        } else {
            EXPECT_GT(body->velocity().z, 0.5f);
            EXPECT_NEAR(drifter->transform().position().x, 0, 1e-3f);
        }
        hull->destroy();
        drifter->destroy();
        frames(1);
    }
}

TEST_F(PropsTest, AnimationHandlerStartsAOnceClipOverWhenItEnds) {
    eng::SceneObject* flag = object("Flag");
    eng::Animation* anim = clips(*flag, {});
    auto wave = std::make_shared<eng::AnimationClip>();
    wave->name = "wave";
    wave->length = 0.1f;
    wave->finish();
    anim->defaultClip = wave;
    anim->playAutomatically = false;
    flag->add<AnimationHandler>();
    // The clip ends in the frame's animation step and is asked for again in the next frame.
    int ended = 0;
    bool endedBefore = false;
    for (int i = 0; i < 30; ++i) {
        frames(1);
        const bool stopped = !anim->isPlaying("wave");
        EXPECT_FALSE(stopped && endedBefore) << "frame " << i;
        ended += stopped;
        endedBefore = stopped;
    }
    EXPECT_GE(ended, 4);
}

struct SwitchCase {
    const char* keys;
    bool boatDriven;  // body not kinematic, drive enabled, boat camera shown
    bool walking;     // character shown at its start point
};

TEST_F(PropsTest, SwitchModeHandsOverBetweenBoatAndWalker) {
    eng::SceneObject* hull = object("Boat");
    hull->add<eng::BoxCollider>();
    eng::RigidBody* body = floatingBody(*hull);
    auto* drive = hull->add<boat>();
    eng::SceneObject* boatCamera = object("BoatCamera");
    eng::SceneObject* walker = object("Walker", {9, 9, 9});
    eng::SceneObject* start = object("Start", {1, 2, 3});
    auto* mode = object("Mode")->add<switchMode>();
    mode->boat = hull;
    mode->boatCamera = boatCamera;
    mode->player = walker;
    mode->playerStartPos = start;

    const SwitchCase cases[] = {{"2", false, true}, {"1", true, false}, {"12", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        walker->transform().setPosition({9, 9, 9});
        for (const char* k : {"1", "2"}) engine->input().setKey(k, std::string(c.keys).find(k[0]) != std::string::npos);
        frames(1);
        for (const char* k : {"1", "2"}) engine->input().setKey(k, false);
        EXPECT_EQ(body->isKinematic(), !c.boatDriven);
        EXPECT_EQ(drive->enabled(), c.boatDriven);
        EXPECT_EQ(boatCamera->activeSelf(), c.boatDriven);
        EXPECT_EQ(walker->activeSelf(), c.walking);
        if (c.walking) {
            EXPECT_EQ(walker->transform().position(), eng::Vec3(1, 2, 3));
        }
    }
}

struct LiftCase {
    const char* what;
    float height;         // buoyancy point height, metres; water at 0, float height 2
    float verticalSpeed;  // metres per second
    float lift;           // uplift y in metres per second squared (gravity 9.81 down)
};

TEST_F(PropsTest, FloaterLiftGrowsWithDepthAndIsDampedByRisingSpeed) {
    Floater f;
    f.waterLevel = 0;
    f.floatHeight = 2;
    f.bounceDamp = 0.5f;
    const eng::Vec3 g{0, -9.81f, 0};
    const LiftCase cases[] = {
        {"exactly float height over the water: nothing", 2, 0, 0},
        {"above it: nothing, even when falling", 3, -10, 0},
        {"at the water level at rest: the size of gravity", 0, 0, 9.81f},
        {"half way up: half of it", 1, 0, 4.905f},
        {"two metres under: twice", -2, 0, 2 * 9.81f},
        {"rising fast enough: pulled down", 0, 4, -9.81f},
        {"sinking: pushed up harder", 0, -2, 2 * 9.81f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const eng::Vec3 up = f.upliftAt(c.height, c.verticalSpeed, g);
        EXPECT_NEAR(up.y, c.lift, 1e-4f);
        EXPECT_EQ(up.x, 0);
        EXPECT_EQ(up.z, 0);
    }
}

TEST_F(PropsTest, FloatingBodiesSettleWhereTheLiftCarriesTheirWeight) {
    // The lift is not scaled by mass: a 1 kg body rests with its buoyancy point at the water
    // level, a 2 kg body a float height lower (force factor 2).
    for (float mass : {1.0f, 2.0f}) {
        SCOPED_TRACE(mass);
        eng::SceneObject* crate = object("Crate", {0, 3, 0});
        crate->add<eng::BoxCollider>();
        auto* body = crate->add<eng::RigidBody>();
        body->setMass(mass);
        body->setAngularDrag(5);
        auto* f = crate->add<Floater>();
        f->waterLevel = 1;
        f->floatHeight = 0.5f;
        f->bounceDamp = 0.2f;
        f->buoyancyCentreOffset = {0, -0.5f, 0};
        seconds(15);
        const float point = crate->transform().position().y - 0.5f;
        EXPECT_NEAR(point, 1 - (mass - 1) * 0.5f, 0.02f);
        EXPECT_NEAR(body->velocity().y, 0, 0.02f);
        crate->destroy();
        frames(1);
    }
}

TEST_F(PropsTest, FloaterWithoutAUsableFloatHeightLeavesTheBodyAlone) {
    eng::LogCapture log;
    eng::SceneObject* crate = object("Crate", {0, 0, 0});
    crate->add<eng::BoxCollider>();
    floatingBody(*crate);
    crate->add<Floater>()->floatHeight = 0;
    seconds(1);
    EXPECT_EQ(crate->transform().position(), eng::Vec3(0));
    EXPECT_EQ(log.count("floatHeight must be above 0", true), 1);
}

}  // namespace
}  // namespace game::test
