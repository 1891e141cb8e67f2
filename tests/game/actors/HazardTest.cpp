// Rocks and the enemy: the store-or-fail rule of a rock strike and the end of the level.
#include <cctype>
#include <string>

#include "BoatRig.h"

namespace game::test {
namespace {

class HazardTest : public BoatRig {
public:
    // Drives the boat into a rock 3 m ahead; true once the strike was handled (within 2 s).
    void strikeRock(bool solid = true) {
        box("Rock", "Rock1", {0, 0, 4}, {2, 2, 1}, !solid);
        body->setVelocity({0, 0, 6});
        seconds(1);
    }
};

struct RockCase {
    const char* what;
    int coins;
    bool videoC, videoB;
    bool storeOpens;
    bool coinRepair;  // the coin repair is pressable: only with the coins for it
};

class RockTest : public HazardTest, public ::testing::WithParamInterface<RockCase> {};

TEST_P(RockTest, StrikeOpensTheStoreWhenTheRepairCanBePaidElseEndsTheLevel) {
    const RockCase& c = GetParam();
    engine->prefs().setInt("ToatlEarning", c.coins);
    setVideos(c.videoC, c.videoB);
    strikeRock();
    if (c.storeOpens) {
        EXPECT_FALSE(gameOverShown());
        EXPECT_TRUE(controller->store->activeSelf());
        EXPECT_EQ(engine->time().timeScale(), 0);
        EXPECT_EQ(repairButton->interactable(), c.coinRepair);
        EXPECT_EQ(stored("TimesUp"), 0);
        EXPECT_EQ(stored("ToatlEarning"), c.coins);  // paying is the store's business
    } else {
        EXPECT_TRUE(gameOverShown());
        EXPECT_EQ(stored("TimesUp"), 2);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Payments, RockTest,
    ::testing::Values(RockCase{"99 coins and no video ends the level", 99, false, false, false, false},
                      RockCase{"100 coins open the store", 100, false, false, true, true},
                      RockCase{"a video on network C opens it with no coins", 0, true, false, true, false},
                      RockCase{"a video on network B opens it with no coins", 0, false, true, true, false}),
    // "100 coins open the store" runs as 100CoinsOpenTheStore.
    [](const ::testing::TestParamInfo<RockCase>& row) {
        std::string name;
        bool wordStart = true;
        for (const char* c = row.param.what; *c; ++c) {
            if (*c == ' ') {
                wordStart = true;
            } else if (std::isalnum(static_cast<unsigned char>(*c))) {
                name += wordStart ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c))) : *c;
                wordStart = false;
            }
        }
        return name;
    });

TEST_F(HazardTest, RockThatIsOnlyATriggerDoesNothing) {
    strikeRock(false);
    EXPECT_FALSE(gameOverShown());
    EXPECT_FALSE(controller->store->activeSelf());
    EXPECT_EQ(engine->time().timeScale(), 1);
    EXPECT_EQ(stored("TimesUp"), 0);
}

TEST_F(HazardTest, TouchingTheEnemyEndsTheLevelAtOnce) {
    engine->prefs().setInt("ToatlEarning", 1000);
    setVideos(true, true);  // nothing rescues the player from the dolphin
    box("Dolphin", "Enemy", {0, 0, 0}, {1, 1, 1}, true);
    frames(2);
    EXPECT_TRUE(gameOverShown());
    EXPECT_EQ(stored("TimesUp"), 2);
}

}  // namespace
}  // namespace game::test
