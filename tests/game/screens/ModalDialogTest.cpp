// Open dialogues hold the pointer: a real tap (mouse down and up through the UI's hit testing) on
// a button left visible around a dialogue does nothing, the dialogue's own buttons still work,
// and once it is closed the same tap reaches the button again.

#include <functional>
#include <memory>
#include <vector>

#include "ScreenRig.h"
#include "game/screens/GameOverScript.h"
#include "engine/ui/UiRect.h"
#include "game/play/MainScript.h"

namespace game::test {
namespace {

struct DialogueCase {
    const char* name;
    const char* scene;
    std::function<void(ScreenRig&)> open;  // brings the dialogue up, its opening played out
    const char* dialogue;
    const char* behind;  // a button outside the dialogue's frame
    const char* own;     // the dialogue's button that closes it
};

void PrintTo(const DialogueCase& c, std::ostream* os) { *os << c.name; }

class ModalDialogue : public ScreenRig, public ::testing::WithParamInterface<DialogueCase> {
protected:
    void SetUp() override { engine.input().setScreenSize(1280, 720); }

    // Down and up over the middle of the object, a frame each, as a finger on the screen.
    void tap(const std::string& path) {
        const eng::ScreenRect r = at(path)->get<eng::UiRect>()->screenRect();
        ASSERT_GT(r.width, 0) << path << " is not on the screen";
        engine.input().setMousePosition({r.x + r.width / 2, r.y + r.height / 2});
        engine.input().setMouseButton(0, true);
        frame();
        engine.input().setMouseButton(0, false);
        frame();
    }
    int* counted(const std::string& path) {
        auto n = std::make_shared<int>(0);
        at(path)->get<eng::Button>()->addClickListener([n] { ++*n; });
        counts_.push_back(n);
        return n.get();
    }

private:
    std::vector<std::shared_ptr<int>> counts_;
};

TEST_P(ModalDialogue, ButtonsAroundAnOpenDialogueCannotBePressed) {
    const DialogueCase& c = GetParam();
    open(c.scene);
    c.open(*this);
    ASSERT_TRUE(shown(c.dialogue));
    int* behind = counted(c.behind);
    int* own = counted(c.own);

    tap(c.behind);
    EXPECT_EQ(*behind, 0) << c.behind << " was pressed through " << c.dialogue;
    EXPECT_TRUE(shown(c.dialogue));

    tap(c.own);
    EXPECT_EQ(*own, 1) << "the dialogue's own button did not take the tap";
    seconds(0.6f);  // closing panels scale away
    tap(c.behind);
    EXPECT_EQ(*behind, 1) << "with the dialogue closed the tap should reach " << c.behind;
}

void settle(ScreenRig& r) { r.seconds(0.6f); }

INSTANTIATE_TEST_SUITE_P(
    Dialogues, ModalDialogue,
    ::testing::Values(
        DialogueCase{"ExitDialogue", "MainMenu",
                     [](ScreenRig& r) {
                         r.press("Canvas/Exit");
                         settle(r);
                     },
                     "Canvas/ExitDialogue", "Canvas/Settings", "Canvas/ExitDialogue/No"},
        DialogueCase{"Settings", "MainMenu",
                     [](ScreenRig& r) {
                         r.press("Canvas/Settings");
                         settle(r);
                     },
                     "Canvas/SettingDialogue", "Canvas/Exit", "Canvas/SettingDialogue/Close"},
        DialogueCase{"TesterTools", "MainMenu",
                     [](ScreenRig& r) {
                         r.press("Canvas/Settings");
                         settle(r);
                         for (int i = 0; i < 5; ++i) r.press("Canvas/SettingDialogue/Title");
                         settle(r);
                     },
                     "Canvas/DevTools/Panel", "Canvas/SettingDialogue/Close", "Canvas/DevTools/Panel/Close"},
        DialogueCase{"NotEnoughCoins", "VehicleSelection",
                     [](ScreenRig& r) {
                         r.rewardedVideo(true);  // the +50 button is pressable
                         r.setKey("UnlockedLevels", 3);  // boat 2 is for sale
                         r.press("Canvas/Right");
                         r.frame();
                         r.press("Canvas/Buy");
                         settle(r);
                     },
                     "Canvas/InsufficientCash", "Canvas/WatchAd", "Canvas/InsufficientCash/Ok"},
        DialogueCase{"BuyThisBoat", "VehicleSelection",
                     [](ScreenRig& r) {
                         r.setKey("ToatlEarning", 5000);
                         r.setKey("UnlockedLevels", 3);  // boat 2 is for sale
                         r.press("Canvas/Right");
                         r.frame();
                         r.press("Canvas/Buy");
                         settle(r);
                     },
                     "Canvas/BuyingDialogue", "Canvas/Left", "Canvas/BuyingDialogue/No"},
        DialogueCase{"RateUs", "GameOver",
                     [](ScreenRig& r) {
                         r.setKey("LevelSuccess", 1);  // a won level asks for a rating
                         r.open("GameOver");
                         r.seconds(GameOverScript::kRateUsDelay + 0.6f);  // it waits for the stars
                     },
                     "Canvas/RateUs", "Canvas/MoreGames/TitleA", "Canvas/RateUs/Later"},
        DialogueCase{"PlayStore", "Play",
                     [](ScreenRig& r) {
                         r.press("Canvas/Objective/Ok");
                         r.frame();
                         r.setKey("ToatlEarning", 100);  // the coin rod is pressable
                         r.at("GameController")->get<MainScript>()->Store();
                         r.frame();
                     },
                     "Canvas/Store", "Canvas/Gameplay/Controls/PauseButton", "Canvas/Store/RodRow/Rod"}),
    [](const ::testing::TestParamInfo<DialogueCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace game::test
