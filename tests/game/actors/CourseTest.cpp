// The course player: rings count and complete the course, the win follows 12 s of play after the
// first ring (and waits while the game is paused), and a wall hit freezes the craft.

#include "HarbourRig.h"
#include "game/actors/PlayerScript.h"

namespace game::test {
namespace {

struct Course : ActorWorld {
    eng::SceneObject* craft = nullptr;
    PlayerScript* player = nullptr;
    eng::SceneObject* buttons = nullptr;

    Course() {
        buttons = object("Gameplay");
        craft = object("Craft", {0, 0, -10});
        floatingBody(*craft);
        craft->add<eng::BoxCollider>()->setSize({1, 1, 2});
        player = craft->add<PlayerScript>();
        player->gameplaybuttons = buttons;
        player->iscomplete = true;
        engine->prefs().setInt("WinningCamera", 7);
        engine->prefs().setInt("LosingCamera", 7);
        frames(1);
    }
    void passRing(float z) {
        craft->transform().setPosition({0, 0, z});
        frames(1);
    }
};

TEST_F(Course, SetUpClearsTheCameraFlagsAndTheField) {
    EXPECT_EQ(stored("WinningCamera"), 0);
    EXPECT_EQ(stored("LosingCamera"), 0);
    EXPECT_FALSE(player->iscomplete);
}

TEST_F(Course, TwoRingsCountTwoAndTheWinComesTwelveSecondsAfterTheFirst) {
    box("Ring1", "ring", {0, 0, 0}, {4, 4, 0.5f}, true);
    box("Ring2", "ring", {0, 0, 20}, {4, 4, 0.5f}, true);
    box("Gate", "buoy", {0, 0, 40}, {4, 4, 0.5f}, true);
    frames(1);
    passRing(0);
    EXPECT_EQ(StaticVariables::coincount, 1);
    EXPECT_TRUE(StaticVariables::iscomplete);
    frames(1);
    EXPECT_EQ(stored("WinningCamera"), 1);
    EXPECT_FALSE(buttons->activeSelf());
    seconds(5);
    passRing(20);
    passRing(40);  // only rings count
    EXPECT_EQ(StaticVariables::coincount, 2);
    // Paused for a while: the wait holds.
    engine->time().setTimeScale(0);
    seconds(30);
    engine->time().setTimeScale(1);
    seconds(12 - 5 - 0.2f);
    EXPECT_FALSE(gameOverShown());
    EXPECT_EQ(stored("LevelSuccess"), 0);
    seconds(0.3f);
    EXPECT_TRUE(gameOverShown());
    EXPECT_EQ(stored("LevelSuccess"), 1);
}

TEST_F(Course, AWallHitFreezesTheCraftForGood) {
    box("Quay", "walls", {0, 0, 0}, {10, 4, 1}, false);
    box("Jetty", "pier", {8, 0, -10}, {1, 4, 10}, false);
    frames(1);
    auto* body = craft->get<eng::RigidBody>();
    body->setVelocity({5, 0, 0});  // into the untagged jetty first: nothing happens
    seconds(1);
    EXPECT_EQ(body->constraints(), eng::freeze::None);
    craft->transform().setPosition({0, 0, -3});
    body->setVelocity({0, 0, 6});
    seconds(1);
    EXPECT_EQ(body->constraints(), eng::freeze::All);
    const eng::Vec3 at = craft->transform().position();
    body->setVelocity({0, 0, -6});
    seconds(1);
    EXPECT_TRUE(eng::approxEqual(craft->transform().position(), at));
}

}  // namespace
}  // namespace game::test
