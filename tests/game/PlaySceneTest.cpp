/*
 * Drives the shipped play scene as a whole: a test loads it through the build list, presses its
 * buttons or steps it at 60 frames a second, then reads objects, preferences and static state
 * back. One fixture serves all the tests, and its start() has to come before any lookup, because
 * the paths exist only in a loaded scene. The paths are the shipped scene's own and differ from
 * those PlayRig builds: the clock is Canvas/Hud/Time and the controller sits on GameController.
 * Only the free helper functions of PlayRig.h are used here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "PlayRig.h"
#include "engine/render/Material.h"
#include "engine/ui/HoldButton.h"
#include "engine/ui/UiRect.h"
#include "engine/render/Bounds.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "game/actors/Player.h"
#include "game/play/LevelTable.h"
#include "game/play/RuntimeLevls.h"

namespace game::test {
namespace {

// The shipped play scene, loaded from the build list.
struct PlayScene : ::testing::Test {
    eng::Engine engine{headlessConfig()};

    PlayScene() {
        freshRun();
        installGameSystems(engine);
        // An EXPECT rather than an ASSERT, since GoogleTest's fatal assertions return from the
        // function and cannot be used in a constructor.
        EXPECT_TRUE(engine.loadBuildList());
    }
    ~PlayScene() override { freshRun(); }

    void start(int level) {
        StaticVariables::LevelCounter = level;
        ASSERT_TRUE(engine.loadSceneNow("Play"));
        engine.frame(1.0f / 60);
    }
    eng::SceneObject* at(const std::string& path) {
        // A missing path is reported by name before the null pointer goes back, so that message
        // comes ahead of anything the caller does with the result.
        eng::SceneObject* o = engine.findPath(path);
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    // Calls the component without any pointer input, so it shows that a button is wired up, not
    // that a finger could hit it; the layout test covers size and overlap.
    void press(const std::string& path) { at(path)->get<eng::Button>()->click(); }
    bool shown(const std::string& path) { return at(path)->activeInHierarchy(); }
};

// LevelCounter starts at 1, so asking for level 4 shows that the choice is followed: a scene stuck
// on its first level would fail on the Level1 and Level4 checks.
TEST_F(PlayScene, LoadsAndPlaysTheChosenLevel) {
    start(4);
    EXPECT_EQ(at("Canvas/Hud/Time")->get<eng::Text>()->text, "02:20");
    EXPECT_EQ(at("Canvas/Objective/ObjText")->get<eng::Text>()->text, LevelTable::kObjective);
    EXPECT_TRUE(shown("Canvas/Objective"));
    EXPECT_TRUE(shown("Levels/Level4"));
    EXPECT_FALSE(shown("Levels/Level1"));
    EXPECT_TRUE(eng::approxEqual(at("Boat")->transform().position(), at("StartPoints/Start4")->transform().position()));
    ASSERT_NE(AdManager::instance, nullptr);
    auto* collector = at("GameController")->get<RuntimeLevls>();
    ASSERT_NE(collector, nullptr);
    EXPECT_EQ(collector->LevelObject, at("Levels/Level4"));
    EXPECT_EQ(collector->RunTimeChilds.size(), at("Levels/Level4")->childCount());
}

// One long run in which order matters: the panels, the coin balance and the clock carry over from
// each press to the next.
TEST_F(PlayScene, EveryScreenButtonReachesItsHandler) {
    start(1);
    press("Canvas/Objective/Ok");
    EXPECT_FALSE(shown("Canvas/Objective"));
    EXPECT_TRUE(shown("Canvas/Gameplay/Controls"));
    // Two presses show that the counter goes up by one each time, from the 0 a fresh run leaves to
    // 2; a handler that merely set it to 1 would fail.
    press("Canvas/Gameplay/Controls/CameraButton");
    press("Canvas/Gameplay/Controls/CameraButton");
    EXPECT_EQ(StaticVariables::PivotChange, 2);
    press("Canvas/Gameplay/Controls/PauseButton");
    EXPECT_TRUE(shown("Canvas/Pause"));
    EXPECT_FALSE(shown("Canvas/Gameplay/Controls"));
    press("Canvas/Pause/Resume");
    EXPECT_FALSE(shown("Canvas/Pause"));
    EXPECT_TRUE(shown("Canvas/Gameplay/Controls"));

    // The store's eight buttons: coin prices and videos (network C has its videos ready once it
    // has started).
    for (int i = 0; i < 90; ++i) engine.frame(1.0f / 60);
    // Known starting values for the checks below: the time video turns 10 seconds into 40, the
    // fuel video turns a tank of 0.5 into 0.8, and the rod takes 50 of the 500 coins.
    engine.prefs().setInt("ToatlEarning", 500);
    MainScript::targetTime = 10;
    auto* fuel = at("Canvas/Hud/FuelBar/Fuel")->get<eng::UiImage>();
    fuel->setFillAmount(0.5f);
    auto& m = *at("GameController")->get<MainScript>();
    // Each row pairs a button with the check to run after its press. The rows depend on their
    // order: RodVideo expects 450 coins because Rod has already paid 50 and the video itself costs
    // nothing.
    const std::pair<const char*, std::function<void()>> presses[] = {
        {"Canvas/Store/TimeRow/MoreTimeVideo", [] { EXPECT_FLOAT_EQ(MainScript::targetTime, 40); }},
        {"Canvas/Store/FuelRow/FuelVideo", [&] { EXPECT_FLOAT_EQ(fuel->fillAmount(), 0.8f); }},
        {"Canvas/Store/RodRow/Rod", [&] { EXPECT_EQ(engine.prefs().getInt("ToatlEarning"), 450); }},
        {"Canvas/Store/RodRow/RodVideo", [&] { EXPECT_EQ(engine.prefs().getInt("ToatlEarning"), 450); }},
        {"Canvas/Store/RepairRow/RepairVideo", [&] {
             EXPECT_FALSE(at("Canvas/Store/RepairRow/Repair")->get<eng::Button>()->interactable());
         }},
    };
    for (const auto& [path, check] : presses) {
        SCOPED_TRACE(path);
        // Each of these presses closes the store again, as the check below asserts, so it has to
        // be opened anew for every row.
        m.Store();
        press(path);
        EXPECT_FALSE(shown("Canvas/Store"));
        check();
    }
    // Coin buttons that start unpressable until the controller or a rock strike opens them.
    for (const char* path : {"Canvas/Store/TimeRow/MoreTime", "Canvas/Store/FuelRow/Fuel", "Canvas/Store/RepairRow/Repair"}) {
        m.Store();
        EXPECT_FALSE(at(path)->get<eng::Button>()->interactable()) << path;
    }
    // Opened by hand in place of a rock strike. The press then costs 100 coins, which brings the
    // 450 left after the rod down to 350.
    at("Canvas/Store/RepairRow/Repair")->get<eng::Button>()->setInteractable(true);
    press("Canvas/Store/RepairRow/Repair");
    EXPECT_EQ(engine.prefs().getInt("ToatlEarning"), 350);
}

TEST_F(PlayScene, SkyFollowsTheLevelGroupAndTheRodTakesItsNewColour) {
    // The rows sit on both sides of each change of sky, at levels 5 and 6, 7 and 8, 9 and 10, so a
    // boundary that moves by one level is caught.
    const std::pair<int, size_t> rows[] = {{1, 0}, {5, 0}, {6, 1}, {7, 1}, {8, 2}, {9, 2}, {10, 3}};
    for (const auto& [level, entry] : rows) {
        SCOPED_TRACE("level " + std::to_string(level));
        start(level);
        // Looked up again after each start(), because every load of Play brings its own
        // controller; a reference from an earlier load must not be kept.
        const MainScript& m = *at("GameController")->get<MainScript>();
        ASSERT_EQ(m.skyboxes.size(), 4u);
        EXPECT_EQ(eng::RenderSystem::of(engine)->settings().skybox, m.skyboxes[entry]);
    }
    auto& m = *at("GameController")->get<MainScript>();
    ASSERT_NE(m.FishingRod, nullptr);
    // With 60 coins the price of 50 leaves 10, which tells a proper charge apart from a balance
    // that is merely emptied.
    engine.prefs().setInt("ToatlEarning", 60);
    m.BuyRod();
    EXPECT_EQ(m.FishingRod->getColour("_Color"), m.rod);
    EXPECT_EQ(engine.prefs().getInt("ToatlEarning"), 10);
}

// Laid out for a phone in landscape and still readable in a desktop window: every button on the
// screen, none covering another of its panel, each big enough for a thumb and every label at
// least 13 pixels high.
TEST_F(PlayScene, LayoutFitsPhonesAndDesktopWindows) {
    start(1);
    for (const char* panel : {"Canvas/Objective", "Canvas/Store", "Canvas/Pause", "Canvas/Gameplay/Controls"})
        at(panel)->setActive(true);
    // The shapes run from 4:3 at 1024x768 to 20:9 at 2400x1080, and the heights from 480 to 1080.
    const std::pair<int, int> screens[] = {{800, 480}, {1280, 720}, {1920, 1080}, {2400, 1080}, {1024, 768}};
    for (const auto& [w, h] : screens) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        engine.input().setScreenSize(w, h);
        // Pixels for one canvas unit at this screen size. The label check below multiplies by it:
        // at a scale of 0.5 a font size of 26 comes to 13 pixels and just passes.
        const float unit = at("Canvas")->get<eng::Canvas>()->scaleFor(w, h);
        for (const char* panel : {"Canvas/Objective", "Canvas/Store", "Canvas/Pause", "Canvas/Gameplay/Controls"}) {
            std::vector<eng::Selectable*> buttons;
            at(panel)->getAllInChildren(buttons, true);
            ASSERT_FALSE(buttons.empty()) << panel;
            // Starts empty for each panel, so a button is compared only with others of its own
            // panel; buttons of different panels may share a place.
            std::vector<eng::ScreenRect> rects;
            for (eng::Selectable* b : buttons) {
                const eng::ScreenRect r = b->object().get<eng::UiRect>()->screenRect();
                SCOPED_TRACE(b->object().path());
                EXPECT_GE(r.x, 0);
                EXPECT_GE(r.y, 0);
                // Half a pixel of slack keeps float rounding at the far edges from failing a
                // button that ends exactly at the border.
                EXPECT_LE(r.x + r.width, static_cast<float>(w) + 0.5f);
                EXPECT_LE(r.y + r.height, static_cast<float>(h) + 0.5f);
                // The shorter side has to be at least 8 percent of the screen height: 38.4 pixels
                // at 480 and 86.4 at 1080.
                EXPECT_GE(std::min(r.width, r.height), 0.08f * static_cast<float>(h)) << "too small to press";
                // Looks only at the buttons already measured, so each pair is tested once and no
                // button is tested against itself. A gap along either axis is enough, and >= lets
                // two buttons share an edge: one ending at x = 100 and one starting there count as
                // apart.
                for (const eng::ScreenRect& o : rects) {
                    const bool apart = r.x >= o.x + o.width || o.x >= r.x + r.width || r.y >= o.y + o.height ||
                                       o.y >= r.y + r.height;
                    EXPECT_TRUE(apart) << "overlaps another button of " << panel;
                }
                rects.push_back(r);
            }
        }
        std::vector<eng::Text*> texts;
        at("Canvas")->getAllInChildren(texts, true);
        for (eng::Text* t : texts) EXPECT_GE(t->fontSize * unit, 13.0f) << t->object().path();
    }
}


// Whichever hull the player sails, the mask over its deck is the one shown with it, and it is
// drawn after the hull and before the sea, so that the sea is never drawn across the deck.
TEST_F(PlayScene, TheShownHullCarriesTheSeasMaskOverItsDeck) {
    struct Case {
        int vehicle;
        const char* mask;  // the one mask in view
    };
    const Case cases[] = {{0, "Boat/DeckMask"}, {1, "Boat/VariantOne/DeckMask"}, {2, "Boat/VariantTwo/DeckMask"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        // Has to be set before start(), so that the scene comes up with this hull.
        StaticVariables::selectedBus = c.vehicle;
        start(1);
        for (const char* path : {"Boat/DeckMask", "Boat/VariantOne/DeckMask", "Boat/VariantTwo/DeckMask"})
            EXPECT_EQ(shown(path), std::string(path) == c.mask) << path;
        auto* mask = at(c.mask)->get<eng::MeshRenderer>();
        ASSERT_TRUE(mask && mask->mesh && mask->sharedMaterial() && mask->sharedMaterial()->shader());
        const int queue = mask->sharedMaterial()->shader()->queue();
        EXPECT_GT(queue, eng::kQueueOpaque);
        EXPECT_LT(queue, eng::kQueueTransparent);  // where every water surface draws
        // Over the deck of its hull: inside the hull's outline and covering most of it, above the
        // waterline.
        const eng::SceneObject* hull = c.vehicle == 0 ? at("Boat") : at(c.mask)->parent();
        // The first hull's mesh is on Boat itself, while a variant's is on the object that holds
        // its mask, hence the two ways of finding it.
        const eng::Bounds boat = hull->get<eng::MeshRenderer>()->worldBounds(), lid = mask->worldBounds();
        // Axes 0 and 2 are x and z, the horizontal plane. For a hull 10 units long the mask must
        // be longer than 8.5 and may reach at most 0.01 past either end.
        for (int axis : {0, 2}) {
            EXPECT_GE(lid.min()[axis], boat.min()[axis] - 0.01f) << "axis " << axis;
            EXPECT_LE(lid.max()[axis], boat.max()[axis] + 0.01f) << "axis " << axis;
            EXPECT_GT(lid.size()[axis], 0.85f * boat.size()[axis]) << "axis " << axis;
        }
        // Measured from the hull's lowest point: the whole mask has to lie more than 0.5 above it.
        EXPECT_GT(lid.min().y, boat.min().y + 0.5f);
    }
    StaticVariables::selectedBus = 0;
}

// Through fishing, in each of the four views, the camera stands outside every marker of the spot
// that is still shown, and none of them lies between it and the fisherman.
TEST_F(PlayScene, TheCameraKeepsOutOfTheSpotsMarkersWhileFishing) {
    start(1);
    press("Canvas/Objective/Ok");
    // A button stays held across frames until it is let go, so each call with true needs a later
    // one with false.
    auto hold = [&](const char* path, bool down) {
        auto* button = at(path)->get<eng::HoldButton>();
        if (down) button->pointerDown();
        else button->pointerUp(true);
    };
    auto* rig = at("Boat")->get<Player>();
    hold("Canvas/Gameplay/Controls/Forward", true);
    // Sails ahead for at most 40 seconds, 2400 frames, and stops as soon as the hold timer runs.
    // This wait and the one for the rod controls are bounded, so a boat that never arrives fails
    // an assertion instead of hanging the run.
    for (int i = 0; i < 60 * 40 && !rig->holdTimerRunning(); ++i) engine.frame(1.0f / 60);
    hold("Canvas/Gameplay/Controls/Forward", false);
    ASSERT_TRUE(rig->holdTimerRunning()) << "the boat never reached the spot";
    hold("Canvas/Gameplay/Controls/Reverse", true);
    for (int i = 0; i < 120; ++i) engine.frame(1.0f / 60);
    hold("Canvas/Gameplay/Controls/Reverse", false);
    for (int i = 0; i < 60 * 8 && !shown("Canvas/Gameplay/RodControls"); ++i) engine.frame(1.0f / 60);
    ASSERT_TRUE(shown("Canvas/Gameplay/RodControls"));

    // A marker found by tag may be added again by name below; that only repeats its checks.
    std::vector<eng::SceneObject*> markers;
    for (const char* tag : {"ring", "Beacon"})
        for (eng::SceneObject* o : engine.findAllWithTag(tag)) markers.push_back(o);
    // Hidden ones too: findAllWithTag sees only active objects, so the level's own are added.
    for (const char* name : {"Levels/Level1/Marker", "Levels/Level1/NeonTarget"}) markers.push_back(at(name));
    // Checked before the camera is looked at, because a marker with no mesh or an empty box could
    // never contain a point and would pass without proving anything.
    for (eng::SceneObject* m : markers) {
        auto* mesh = m->get<eng::MeshRenderer>();
        ASSERT_TRUE(mesh && mesh->mesh) << m->path();
        ASSERT_GT(mesh->worldBounds().size().x, 1.0f) << m->path() << ": nothing to measure";
    }
    const eng::SceneObject* fisherman = at("Boat/Fisherman");
    const eng::SceneObject* camera = at("Camera");
    for (int view = 0; view < 4; ++view) {
        // Sets the view by number instead of pressing the camera button. Each view then runs for
        // 120 frames, two seconds, and is checked on every one, so the camera's move from the view
        // before is covered too.
        StaticVariables::PivotChange = view;
        for (int i = 0; i < 120; ++i) {
            engine.frame(1.0f / 60);
            const eng::Vec3 eye = camera->transform().position();
            const eng::Vec3 man = fisherman->transform().position() + eng::Vec3(0, 1.2f, 0);
            for (eng::SceneObject* m : markers) {
                // Asked again on every frame, since markers may be shown or hidden as fishing goes
                // on; one that is not drawn cannot block the view.
                if (!m->activeInHierarchy()) continue;
                auto* mesh = m->get<eng::MeshRenderer>();
                if (!mesh || !mesh->enabled()) continue;
                const eng::Bounds box = mesh->worldBounds();
                ASSERT_FALSE(box.contains(eye)) << m->path() << " around the camera in view " << view;
                // Tests 19 points on the line from the camera to a spot 1.2 above the fisherman's
                // origin, from 5 to 95 percent of the way. At a distance of 10 units they lie half
                // a unit apart. The camera's own position has been tested just above.
                for (int k = 1; k < 20; ++k)
                    ASSERT_FALSE(box.contains(glm::mix(eye, man, k / 20.0f)))
                        << m->path() << " between the camera and the fisherman in view " << view;
            }
        }
    }
}

}  // namespace
}  // namespace game::test
