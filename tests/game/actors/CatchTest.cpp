// Hook, fish and the landing: what a catch does and when the level is won.
#include "BoatRig.h"
#include "game/actors/Point.h"
#include "game/actors/ScriptFish.h"

namespace game::test {
namespace {

// Lets a fish swim at 2 m/s into whatever a test has put in its way, then follows what becomes of
// it up to the win. fish() builds one already wired to the marker, arrow, rod and canvas that the
// fixture and its rig share. Either the hook takes it and reelIn() shortens the wire until it
// lands, or it meets the catch zone or a fish target by itself. A landing starts a five-second
// wait in play time, so the tests look shortly before and shortly after its end.
class CatchTest : public BoatRig {
public:
    CatchTest() {
        neon = object("Neon");
        neon->setActive(false);
        arrow = object("Arrow");
        rod->setActive(true);
        rodCanvas->setActive(true);
        // A clip other than "emote8" runs from the start, so the landing test can tell that the
        // catch changed it.
        fishermanClips->play("action6");
    }

    // Plain pointers to one fish and the parts the tests look at; the struct frees nothing.
    struct Fish {
        eng::SceneObject* object;
        eng::RigidBody* body;
        eng::PathMover* mover;
        Point* label;
        ScriptFish* script;
    };
    // A fish swimming at 2 m/s from `from` to `to` (and on, away from the boat).
    Fish fish(const std::string& name, const eng::Vec3& from, const eng::Vec3& to) {
        eng::SceneObject* route = object(name + "Path");
        // The third point lies ten times the first leg further on. From x = -4 to 0 that is
        // another 40 m, so a fish that nothing takes swims past instead of stopping on the hook.
        route->add<eng::WaypointPath>()->points = {from, to, to + (to - from) * 10.0f};
        Fish f{};
        f.object = object(name, from);
        f.object->setTag("Fish");
        f.body = f.object->add<eng::RigidBody>();
        // While swimming, the body is moved by the path alone. Landing must undo both this and the
        // gravity setting, which is what the landing test checks.
        f.body->setKinematic(true);
        f.body->setUseGravity(false);
        auto* shape = f.object->add<eng::SphereCollider>();
        shape->setRadius(0.25f);
        shape->setTrigger(true);
        f.mover = f.object->add<eng::PathMover>();
        f.mover->path = route->get<eng::WaypointPath>();
        f.mover->speed = 2;
        f.mover->loop = false;
        f.label = f.object->add<Point>();
        // Off at first, so an enabled label proves that the hook took this fish.
        f.label->setEnabled(false);
        f.label->value = 25;
        f.script = f.object->add<ScriptFish>();
        f.script->NeonTarget = neon;
        f.script->arrow = arrow;
        f.script->player = fisherman;
        f.script->canvas2 = rodCanvas;
        f.script->FISHINGROD = rod;
        f.script->cube = dropPoint;
        return f;
    }
    // The hook's place in the world: (0, 1.5, 3) with the boat at the origin.
    eng::Vec3 hookAt() const { return hook->transform().position(); }
    // Shortens the wire until the fish lands (at most 2 s); false when it never does.
    bool reelIn(const ScriptFish& f) {
        rig->ScaleSamllDown();
        // One frame at a time, so the caller sees the fish in the very frame it landed, before it
        // has had time to fall.
        for (int i = 0; i < 100 && !f.landed(); ++i) frames(1);
        rig->ScaleSamllUp();
        return f.landed();
    }

    eng::SceneObject* neon = nullptr;
    eng::SceneObject* arrow = nullptr;
};

TEST_F(CatchTest, HookTakesEveryFishThatTouchesItAndPointsAtTheNewest) {
    eng::LogCapture log;
    Fish first = fish("Fish1", hookAt() + eng::Vec3(-4, 0, 0), hookAt());
    Fish second = fish("Fish2", hookAt() + eng::Vec3(0, 0, 6), hookAt());
    // The first fish needs 4 m / 2 m/s = 2 s. The second has 6 m to go and is still 1.6 m short
    // after 2.2 s.
    seconds(2.2f);
    ASSERT_EQ(first.object->parent(), hook);
    EXPECT_EQ(hookScript->point, first.label);
    EXPECT_TRUE(first.label->enabled());
    EXPECT_FALSE(first.mover->enabled());
    EXPECT_TRUE(eng::approxEqual(first.object->transform().position(), hookAt()));
    EXPECT_TRUE(second.mover->enabled());

    seconds(1.2f);
    ASSERT_EQ(second.object->parent(), hook);
    EXPECT_EQ(first.object->parent(), hook);  // still hanging there
    EXPECT_EQ(hookScript->point, second.label);
    EXPECT_TRUE(second.label->enabled());
    EXPECT_EQ(log.count("collided"), 2);

    // Hooked fish follow the rod, not their paths.
    rig->RotateRightDown();
    seconds(0.5f);
    rig->RotateRightUp();
    EXPECT_TRUE(eng::approxEqual(first.object->transform().position(), hookAt()));
    // The hook must really have moved, or the check above would hold even for fish left hanging in
    // the old place.
    EXPECT_GT(glm::length(hookAt() - eng::Vec3(0, 1.5f, 3)), 0.5f);
}

TEST_F(CatchTest, LandedFishDropsIntoTheBoatAndWinsFiveSecondsLater) {
    eng::LogCapture log;
    Fish f = fish("Fish", hookAt() + eng::Vec3(-4, 0, 0), hookAt());
    seconds(2.2f);
    ASSERT_EQ(f.object->parent(), hook);
    ASSERT_TRUE(reelIn(*f.script));
    EXPECT_EQ(log.count("abc2"), 1);
    EXPECT_EQ(f.object->parent(), nullptr);
    EXPECT_FALSE(f.body->isKinematic());
    EXPECT_TRUE(f.body->useGravity());
    EXPECT_TRUE(fishermanClips->isPlaying("emote8"));
    EXPECT_FALSE(rodCanvas->activeSelf());
    EXPECT_FALSE(rod->activeSelf());
    // Dropped at the drop point, then free to fall.
    EXPECT_LT(glm::length(f.object->transform().position() - dropPoint->transform().position()), 1e-4f);
    frames(10);
    EXPECT_LT(f.object->transform().position().y, dropPoint->transform().position().y - 0.01f);

    // The 10 frames above took 0.2 s, so this makes 4.9 s; the next 0.2 s crosses the five-second
    // mark.
    seconds(4.7f);  // 4.9 s after landing
    EXPECT_FALSE(gameOverShown());
    EXPECT_EQ(stored("LevelSuccess"), 0);
    seconds(0.2f);
    EXPECT_TRUE(gameOverShown());
    EXPECT_EQ(stored("LevelSuccess"), 1);
}

TEST_F(CatchTest, PauseDuringTheWaitHoldsTheWin) {
    Fish f = fish("Fish", hookAt() + eng::Vec3(-4, 0, 0), hookAt());
    seconds(2.2f);
    ASSERT_TRUE(reelIn(*f.script));
    seconds(2);
    engine->time().setTimeScale(0);
    seconds(10);
    EXPECT_FALSE(gameOverShown());
    EXPECT_EQ(stored("LevelSuccess"), 0);
    engine->time().setTimeScale(1);
    // Play time since landing is 2 + 2.9 = 4.9 s; the 10 s spent frozen do not count.
    seconds(2.9f);
    EXPECT_FALSE(gameOverShown());
    seconds(0.2f);
    EXPECT_TRUE(gameOverShown());
    EXPECT_EQ(stored("LevelSuccess"), 1);
}

TEST_F(CatchTest, FishSwimmingIntoTheCatchZoneLandsWithoutTheHook) {
    const eng::Vec3 zone = catchZone->transform().position();
    Fish f = fish("Stray", zone + eng::Vec3(-4, 0, 0), zone);
    seconds(2.2f);
    EXPECT_TRUE(f.script->landed());
    EXPECT_EQ(hookScript->point, nullptr);
    // The landing came somewhere within the first 2.2 s, so 5 s more covers the whole wait.
    seconds(5);
    EXPECT_TRUE(gameOverShown());
    EXPECT_EQ(stored("LevelSuccess"), 1);
}

TEST_F(CatchTest, FishReachingAFishTargetLightsTheMarkerAndGoes) {
    // The box reaches from x = 19 to 21, so the fish swimming from x = 16 touches it well before
    // the 2.2 s are up.
    box("Marker", "FishTarget", {20, 0.5f, 20}, {2, 2, 2}, true);
    Fish f = fish("Fish", {16, 0.5f, 20}, {20, 0.5f, 20});
    seconds(2.2f);
    EXPECT_FALSE(f.object->activeSelf());
    EXPECT_TRUE(neon->activeSelf());
    EXPECT_FALSE(arrow->activeSelf());
    EXPECT_FALSE(f.script->landed());
}

}  // namespace
}  // namespace game::test
