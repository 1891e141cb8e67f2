// Target zones: the hold timer, the switch to fishing, the leaving spot and the destination.
#include "BoatRig.h"
#include "game/state/StoredKeys.h"

namespace game::test {
namespace {

constexpr eng::Vec3 kOutside{0, 0, -40};
constexpr eng::Vec3 kZoneCentre{0, 0, 20};

class ZoneTest : public BoatRig {
public:
    eng::SceneObject* zone(const char* tag) {
        return &box(std::string(tag) + "Zone", tag, kZoneCentre, {8, 4, 8}, true)->object();
    }
};

struct HoldCase {
    const char* what;
    float firstVisit;  // seconds inside the zone before leaving it; 0: no earlier visit
    float hold;        // seconds the next stay takes to count
};

TEST_F(ZoneTest, FirstHoldTakesFourSecondsAndEveryHoldAfterLeavingThree) {
    const HoldCase cases[] = {
        {"first hold of the level", 0, 4},
        {"2 s, out and back: a full 3 s, not the 2 s left", 2, 3},
        {"3.9 s, out and back: still a full 3 s", 3.9f, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        eng::SceneObject* spot = zone("BoatTarget");
        rig->time = Player::kFirstHold;
        moveBoat(kOutside);
        frames(2);
        if (c.firstVisit > 0) {
            moveBoat(kZoneCentre);
            seconds(c.firstVisit);
            ASSERT_TRUE(spot->activeSelf());
            moveBoat(kOutside);
            frames(2);
            EXPECT_FALSE(rig->holdTimerRunning());
            EXPECT_EQ(rig->time, Player::kLaterHold);
        }
        moveBoat(kZoneCentre);
        // Counting starts in the first step inside; the hold counts in the step after it ran out.
        const float took = secondsUntilDone(*spot, 10);
        EXPECT_GE(took, c.hold);
        EXPECT_LE(took, c.hold + 3 * kFrame);
        // Let the switch to fishing run out before the next row.
        spot->destroy();
        seconds(2);
        body->setConstraints(eng::freeze::None);
    }
}

TEST_F(ZoneTest, HeldFishingSpotStopsTheBoatAndSwapsThePanelsBehindTheFade) {
    eng::SceneObject* spot = zone("BoatTarget");
    moveBoat(kZoneCentre);
    const float took = secondsUntilDone(*spot, 5);
    ASSERT_GT(took, 0);
    EXPECT_EQ(StaticVariables::parkingcounter, 2);
    EXPECT_EQ(body->constraints(), eng::freeze::All);
    EXPECT_FALSE(rig->holdTimerRunning());
    EXPECT_FALSE(rodCanvas->activeSelf());  // not before the cover is black

    seconds(0.5f);
    EXPECT_NEAR(cover->alpha(), 1, 0.05f);
    EXPECT_TRUE(boatCanvas->activeSelf());
    EXPECT_EQ(spot->tag(), "BoatTarget");

    seconds(1.0f);  // 1.5 s after the hold counted
    EXPECT_EQ(spot->tag(), "Untagged");
    EXPECT_TRUE(StaticVariables::isPessengerEntering);
    EXPECT_EQ(rig->time, Player::kFirstHold);
    EXPECT_TRUE(rod->activeSelf());
    EXPECT_FALSE(boatCanvas->activeSelf());
    EXPECT_TRUE(rodCanvas->activeSelf());
    EXPECT_TRUE(fishGroup->activeSelf());
    EXPECT_NEAR(cover->alpha(), 1, 0.05f);

    seconds(2.1f);
    EXPECT_NEAR(cover->alpha(), 0, 0.02f);
    // Frozen on every axis: the boat no longer answers pushes.
    const eng::Vec3 at = hull->transform().position();
    body->addForce({0, 0, 500});
    frames(3);
    EXPECT_EQ(hull->transform().position(), at);
}

TEST_F(ZoneTest, LeavingSpotCompletesAgainEveryStepUntilItIsRetagged) {
    eng::SceneObject* spot = zone("LeavePessenger");
    moveBoat(kZoneCentre);
    seconds(4.1f);
    EXPECT_TRUE(spot->activeSelf());  // the leaving spot stays
    EXPECT_EQ(body->constraints(), eng::freeze::All);
    EXPECT_LE(rig->time, 0);
    EXPECT_FALSE(StaticVariables::isPessengerLeaving);
    EXPECT_EQ(spot->tag(), "LeavePessenger");
    seconds(1.6f);
    EXPECT_TRUE(StaticVariables::isPessengerLeaving);
    EXPECT_EQ(spot->tag(), "Untagged");
    EXPECT_LE(rig->time, 0);  // not put back: only fishing resets it
    EXPECT_EQ(StaticVariables::parkingcounter, 1);
}

struct DestinationCase {
    int level;
    bool wins;
};

class DestinationTest : public ZoneTest, public ::testing::WithParamInterface<DestinationCase> {};

TEST_P(DestinationTest, HeldDestinationWinsOnlyItsLevels) {
    StaticVariables::LevelCounter = GetParam().level;
    zone("Level4Destination");
    moveBoat(kZoneCentre);
    seconds(3.9f);
    EXPECT_FALSE(gameOverShown());
    EXPECT_TRUE(rig->holdTimerRunning());
    seconds(0.3f);
    EXPECT_EQ(gameOverShown(), GetParam().wins);
    EXPECT_EQ(stored("LevelSuccess"), GetParam().wins ? 1 : 0);
    if (!GetParam().wins) {
        seconds(3);
        EXPECT_FALSE(gameOverShown());
        EXPECT_LT(rig->time, 0);  // the timer ran on, nothing completed
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, DestinationTest,
                         ::testing::Values(DestinationCase{4, true}, DestinationCase{6, true},
                                           DestinationCase{8, true}, DestinationCase{10, true},
                                           DestinationCase{1, false}, DestinationCase{5, false},
                                           DestinationCase{9, false}),
                         [](const ::testing::TestParamInfo<DestinationCase>& row) { return "Level" + std::to_string(row.param.level); });

}  // namespace
}  // namespace game::test
