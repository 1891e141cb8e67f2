// Vehicle selection: locks by purchase and by progress, paging, buying at the shown price, the
// watch-a-video coins and the camera's glide.

#include "ScreenRig.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UiRect.h"
#include "game/screens/VehicleSelection.h"

namespace game::test {
namespace {

struct VehicleRig : ScreenRig {
    VehicleSelection& screen() { return *at("Main Camera")->get<VehicleSelection>(); }
    // Pages right from the vehicle on view, so index names the right one only when the screen
    // stands at vehicle 0. The closing frame runs before a test reads the buttons.
    void lookAt(int index) {
        for (int i = 0; i < index; ++i) press("Canvas/Right");
        frame();
    }
};

struct LockCase {
    int index;
    int unlocked;  // "UnlockedLevels"
    bool bought;
    bool select, buy, lock;
    const char* price;  // shown price, or "" when the label is off
};

class VehicleLocks : public VehicleRig, public ::testing::WithParamInterface<LockCase> {};

TEST_P(VehicleLocks, PurchaseAndProgressDecide) {
    const LockCase& c = GetParam();
    setKey("UnlockedLevels", c.unlocked);
    // Vehicle 0 has no purchase key; vehicles 1 and 2 use "Player1" and "Player2".
    if (c.index > 0) setKey(c.index == 1 ? "Player1" : "Player2", c.bought ? 1 : 0);
    open("VehicleSelection");
    lookAt(c.index);
    EXPECT_EQ(shown("Canvas/Select"), c.select);
    EXPECT_EQ(shown("Canvas/Buy"), c.buy);
    EXPECT_EQ(shown("Canvas/Lock"), c.lock);
    auto* price = at("Canvas/Buy/Price")->get<eng::Text>();
    // A label that is switched off is read as "", whatever text it still holds. The label is
    // checked apart from its button: vehicle 0 expects "1000" although Buy is hidden.
    EXPECT_EQ(price->enabled() ? price->text : std::string(), std::string(c.price));
}

// Progress decides Select: vehicle 1 is held at 2 unlocked levels and open at 3, vehicle 2 is held
// at 5 and open at 6. Purchase decides Buy and its price, so {1, 2, true} shows neither Select nor
// Buy. The lock differs between the two: unbought but open by progress, vehicle 1 at 4 levels
// still shows it, while vehicle 2 at 6 does not.
INSTANTIATE_TEST_SUITE_P(
    Vehicles, VehicleLocks,
    ::testing::Values(LockCase{0, 1, false, true, false, false, "1000"},  // the scene's own label, shown
                      LockCase{1, 2, false, false, true, true, "1000"},
                      LockCase{1, 4, false, true, true, true, "1000"},  // open by progress, still for sale
                      LockCase{1, 2, true, false, false, true, ""},     // bought, held by progress
                      LockCase{1, 3, true, true, false, false, ""},
                      LockCase{2, 5, false, false, true, true, "1500"},
                      LockCase{2, 6, false, true, true, false, "1500"},
                      LockCase{2, 6, true, true, false, false, ""}));

TEST_F(VehicleRig, PagingRightTwiceReachesTheLastVehicle) {
    open("VehicleSelection");
    EXPECT_FALSE(shown("Canvas/Left"));
    EXPECT_TRUE(shown("Canvas/Right"));
    press("Canvas/Right");
    frame();
    EXPECT_EQ(StaticVariables::selectedBus, 1);
    EXPECT_TRUE(shown("Canvas/Left"));
    EXPECT_TRUE(shown("Canvas/Right"));
    press("Canvas/Right");
    frame();
    EXPECT_EQ(StaticVariables::selectedBus, 2);
    EXPECT_TRUE(shown("Canvas/Left"));
    EXPECT_FALSE(shown("Canvas/Right"));
    // Called on the screen itself because the Right button is hidden here; the index must stay at
    // 2 and not run past the last vehicle.
    screen().Right();  // past the end: ignored
    EXPECT_EQ(StaticVariables::selectedBus, 2);
    // The index changes within the press, so no frame is needed before it is read below.
    press("Canvas/Left");
    press("Canvas/Left");
    screen().Left();
    EXPECT_EQ(StaticVariables::selectedBus, 0);
}

struct BuyCase {
    int index;
    int balance;
    bool confirms;     // the buying dialogue opens (else the not-enough-coins one)
    int balanceAfter;  // after pressing yes, where it opened
};

class Buying : public VehicleRig, public ::testing::WithParamInterface<BuyCase> {};

TEST_P(Buying, ChargesTheShownPrice) {
    const BuyCase& c = GetParam();
    setKey("ToatlEarning", c.balance);
    // Ten levels put both vehicles past their progress limits, leaving the balance to decide which
    // dialogue opens.
    setKey("UnlockedLevels", 10);
    open("VehicleSelection");
    lookAt(c.index);
    press("Canvas/Buy");
    EXPECT_EQ(shown("Canvas/BuyingDialogue"), c.confirms);
    EXPECT_EQ(shown("Canvas/InsufficientCash"), !c.confirms);
    if (c.confirms) press("Canvas/BuyingDialogue/Yes");
    else press("Canvas/InsufficientCash/Ok");
    frame();
    EXPECT_EQ(key("ToatlEarning"), c.balanceAfter);
    EXPECT_EQ(key(c.index == 1 ? "Player1" : "Player2"), c.confirms ? 1 : 0);
    EXPECT_FALSE(shown("Canvas/BuyingDialogue"));
    EXPECT_FALSE(shown("Canvas/InsufficientCash"));
    EXPECT_EQ(shown("Canvas/Buy"), !c.confirms);
}

// A balance equal to the price is enough: 1000 buys vehicle 1 and leaves 0, and 1200 leaves 200.
// One coin less, 999 or 1499, opens the other dialogue and the balance stays whole.
INSTANTIATE_TEST_SUITE_P(Prices, Buying,
                         ::testing::Values(BuyCase{1, 1000, true, 0}, BuyCase{1, 1200, true, 200},
                                           BuyCase{1, 999, false, 999}, BuyCase{2, 1500, true, 0},
                                           BuyCase{2, 1499, false, 1499}));

TEST_F(VehicleRig, AConfirmationThatOutlivedTheCoinsTakesNothing) {
    setKey("ToatlEarning", 1000);
    setKey("UnlockedLevels", 3);  // boat 2 is open
    open("VehicleSelection");
    lookAt(1);
    press("Canvas/Buy");
    // The balance is checked again on Yes: 400 no longer covers 1000, so nothing is charged,
    // "Player1" stays 0 and the not-enough-coins dialogue appears.
    setKey("ToatlEarning", 400);  // spent elsewhere meanwhile
    press("Canvas/BuyingDialogue/Yes");
    EXPECT_EQ(key("ToatlEarning"), 400);
    EXPECT_EQ(key("Player1"), 0);
    EXPECT_TRUE(shown("Canvas/InsufficientCash"));
    // A vehicle bought already is not paid for twice.
    setKey("ToatlEarning", 5000);
    setKey("Player1", 1);
    // 5000 coins would cover the price of 1000, so an unchanged balance cannot be put down to a
    // lack of coins.
    screen().BuyYesButton();
    EXPECT_EQ(key("ToatlEarning"), 5000);
}

TEST_F(VehicleRig, WatchAVideoGivesFiftyCoinsWhateverItsEnd) {
    setKey("ToatlEarning", 10);
    rewardedVideo(false);
    open("VehicleSelection");
    EXPECT_FALSE(pressable("Canvas/WatchAd"));
    rewardedVideo(true);
    frame();
    ASSERT_TRUE(pressable("Canvas/WatchAd"));
    press("Canvas/WatchAd");
    // The press itself credits the coins, 10 + 50 = 60, before another frame runs; the label is
    // read only after the next one.
    EXPECT_EQ(key("ToatlEarning"), 60);
    frame();
    EXPECT_EQ(text("Canvas/Balance/Amount"), "$60");
}

TEST_F(VehicleRig, CameraGlidesToTheVehicleLookedAt) {
    open("VehicleSelection");
    const auto& pose = VehicleSelection::cameraPoses()[2];
    press("Canvas/Right");
    press("Canvas/Right");
    // Taken before a frame has run since the presses, so it is the full distance to go. Half a
    // second later less than half of it may be left.
    const float before = glm::length(at("Main Camera")->transform().position() - pose.position);
    frames(30);
    const float mid = glm::length(at("Main Camera")->transform().position() - pose.position);
    seconds(4);
    const float end = glm::length(at("Main Camera")->transform().position() - pose.position);
    EXPECT_LT(mid, before * 0.5f);
    EXPECT_LT(end, 0.01f);
    EXPECT_LT(eng::angleBetween(at("Main Camera")->transform().rotation(), eng::fromEuler(pose.euler)), 0.1f);
}

// Each boat, once the camera has come to rest on it, stands on the screen between the title at
// the top and the buttons at the bottom, on the smallest screen the game is played on: only a
// mast's tip may reach behind the title.
TEST_F(VehicleRig, EachBoatStandsBetweenTheTitleAndTheButtons) {
    // Set before the scene opens, so that its first frame is already laid out for this size.
    engine.input().setScreenSize(800, 480);
    open("VehicleSelection");
    const char* boats[] = {"Boats/RedRunner", "Boats/YellowFinch", "Boats/GreenHeron"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(boats[i]);
        if (i > 0) press("Canvas/Right");
        // Longer than the four and a half seconds within which the glide test expects the camera
        // to arrive.
        seconds(6);
        const eng::Camera* camera = at("Main Camera")->get<eng::Camera>();
        const eng::SceneObject* boat = at(boats[i]);
        const auto& mesh = boat->get<eng::MeshRenderer>()->mesh;
        ASSERT_TRUE(mesh);
        // Screen y grows upwards, so the title's lower edge is its min and the buttons' upper edge
        // is their max.
        const float titleBottom = at("Canvas/Title")->get<eng::UiRect>()->screenRect().min().y;
        const float buttonsTop = at("Canvas/Select")->get<eng::UiRect>()->screenRect().max().y;
        int off = 0;
        // The extremes start reversed: if no vertex reaches above the title's lower edge, right
        // minus left stays hugely negative and passes the limit of 40.
        float lowest = 1e9f, hiddenLeft = 1e9f, hiddenRight = -1e9f;
        for (const eng::Vec3& v : mesh->positions()) {
            const eng::Vec3 s = camera->worldToScreenPoint(boat->transform().transformPoint(v));
            // Counts vertices behind the camera or outside the 800 pixels of width; height is
            // judged by the title and button edges instead.
            off += s.z <= 0 || s.x < 0 || s.x > 800;
            lowest = std::min(lowest, s.y);
            if (s.y > titleBottom) {
                hiddenLeft = std::min(hiddenLeft, s.x);
                hiddenRight = std::max(hiddenRight, s.x);
            }
        }
        EXPECT_EQ(off, 0);
        EXPECT_LT(hiddenRight - hiddenLeft, 40) << "pixels of the boat across behind the title";
        EXPECT_GT(lowest, buttonsTop);
    }
}

TEST_F(VehicleRig, SelectGoesToLevelSelectionWithTheChosenVehicle) {
    setKey("UnlockedLevels", 6);
    open("VehicleSelection");
    lookAt(2);
    press("Canvas/Select");
    // The loading picture shows at once on the press, while the scene changes with the next frame.
    EXPECT_TRUE(shown("Canvas/Loading"));
    frame();
    EXPECT_EQ(scene(), "LevelSelection");
    EXPECT_EQ(StaticVariables::selectedBus, 2);
}

TEST_F(VehicleRig, LeavingKeepsTheVehicleLookedAtOnlyWhenItMayBeTaken) {
    struct Case {
        int index, unlocked;
        bool bought;
        int kept;  // selectedBus after Back
    };
    // Progress alone decides what is kept: vehicle 1 at 2 levels falls back to 0 even when bought,
    // and at 4 levels it is kept although it was never bought.
    for (const Case c : {Case{1, 2, false, 0}, Case{1, 2, true, 0}, Case{1, 4, false, 1}, Case{2, 6, true, 2}}) {
        setKey("UnlockedLevels", c.unlocked);
        setKey(c.index == 1 ? "Player1" : "Player2", c.bought ? 1 : 0);
        open("VehicleSelection");
        lookAt(c.index);
        press("Canvas/Back");
        frame();
        EXPECT_EQ(scene(), "MainMenu");
        EXPECT_EQ(StaticVariables::selectedBus, c.kept) << "vehicle " << c.index << " unlocked " << c.unlocked;
    }
}

}  // namespace
}  // namespace game::test
