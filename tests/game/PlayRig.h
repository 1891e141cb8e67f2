/*
 * Assembles a play scene in code, so that a test can set up one level's state and read the result
 * back. The fixture's constructor resets the static game state, installs the systems and puts a
 * build callback on the build list; no scene object exists until start() picks a level and loads
 * the scene. After that the accessors look objects up by path and hand back live components. The
 * statics outlive each engine, so freshRun() runs both before and after a test.
 */
#pragma once
// An engine as the game runs headless (null renderer, UI, audio mixed into memory, tweens, the
// sandbox ad networks), with the play scene's level controller built in code around the objects
// it drives, and empty stand-ins for the scenes it leads to.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/common/Setup.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/fx/FxTypes.h"
#include "engine/fx/TweenSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/services/Services.h"
#include "engine/services/sandbox/SandboxNetworkB.h"
#include "engine/services/sandbox/SandboxNetworkC.h"
#include "engine/services/sandbox/SandboxStage.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiTypes.h"
#include "game/GameTypes.h"
#include "game/ads/AdManager.h"
#include "game/ads/AdNetworkBSetup.h"
#include "game/audio/AudioScript.h"
#include "game/play/MainScript.h"
#include "game/screens/GameControllerExample.h"
#include "game/state/StaticVariables.h"

namespace game::test {

// Both folders come from macros, so the build has to define SEA_SOURCE_DIR and SEA_BINARY_DIR as
// strings for every target that includes this header.
inline eng::EngineConfig headlessConfig() {
    eng::EngineConfig c;
    c.dataFolder = std::string(SEA_SOURCE_DIR) + "/assets";
    c.extraDataFolders = {std::string(SEA_BINARY_DIR) + "/assets"};  // sounds and pictures made by the build
    c.headless = true;
    return c;
}

// The systems and types a headless run of the game has (the play scene carries the sea too).
inline void installGameSystems(eng::Engine& engine) {
    app::SetupOptions options;
    options.headless = true;
    app::installEngineSystems(engine, options);
    app::registerContentTypes();
}

// The run-wide game state as a fresh process has it.
inline void freshRun() {
    // These are set one by one because reset() leaves them alone: the level, the chosen hull, the
    // sound switch and the level flags count as run-wide state.
    StaticVariables::LevelCounter = 1;
    StaticVariables::selectedBus = 0;
    StaticVariables::soundsEnabled = true;
    // The flag is written through a pointer looked up by level number, counted from 1, so the loop
    // has to stay within levels 1 to 10.
    for (int level = 1; level <= 10; ++level) *StaticVariables::levelPlayedFlag(level) = 0;
    StaticVariables::reset();
    // State held by classes other than StaticVariables, cleared by name.
    MainScript::targetTime = 0;
    MainScript::a = 0;
    GameControllerExample::forgetPostedTest();
}

// Every sample has the same value, 1000, in one channel at 8000 samples a second: 0.2 seconds
// gives 1600 samples and 4 seconds gives 32000. The cast drops any fraction of a sample.
inline std::shared_ptr<eng::AudioClip> toneClip(float seconds) {
    std::vector<std::int16_t> s(static_cast<size_t>(seconds * 8000), 1000);
    return std::make_shared<eng::AudioClip>(std::move(s), 1, 8000);
}

// GoogleTest constructs a new fixture for each test, so each has its own engine, while statics
// such as LevelCounter are shared by all tests in the process.
struct PlayRig : ::testing::Test {
    static constexpr float kFrame = 1.0f / 60.0f;

    eng::Engine engine{headlessConfig()};
    // Read while the scene is being built, so a test has to set it before start().
    bool withAdManager = false;

    PlayRig() {
        freshRun();
        installGameSystems(engine);
        // The lambda is only stored here and runs when Play is loaded. It captures this, which
        // holds because the engine is a member and goes when the fixture goes.
        engine.addToBuildList({"Play", "", [this](eng::Engine& e) { build(e); }});
        for (const char* name : {"GameOver", "MainMenu", "LevelSelection"})
            engine.addToBuildList({name, "", [](eng::Engine&) {}});
    }
    // The destructor's body runs before the members are destroyed, so the statics are back at
    // their starting values by the time the engine is torn down.
    ~PlayRig() override { freshRun(); }

    // Loads the play scene for a level and runs its first frame.
    void start(int level) {
        // Has to be set before the load, since the scene sets itself up for the level that
        // LevelCounter holds.
        StaticVariables::LevelCounter = level;
        // A failed load leaves start() before the frame is run, but does not by itself end the
        // test that called it.
        ASSERT_TRUE(engine.loadSceneNow("Play"));
        frame();
    }
    void frame() { engine.frame(kFrame); }
    // At kFrame a count of 60 is one second of engine time; zero or less runs nothing.
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }

    // The accessors below follow this pointer directly, so they need a loaded scene and a path
    // that build() creates.
    eng::SceneObject* at(const std::string& path) const { return engine.findPath(path); }
    MainScript& main() const { return *at("Controller")->get<MainScript>(); }
    eng::Button* button(const std::string& path) const { return at(path)->get<eng::Button>(); }
    bool shown(const std::string& path) const { return at(path)->activeInHierarchy(); }
    std::string text(const std::string& path) const { return at(path)->get<eng::Text>()->text; }
    float fuel() const { return at("Canvas/Fuel")->get<eng::UiImage>()->fillAmount(); }
    void setFuel(float f) { at("Canvas/Fuel")->get<eng::UiImage>()->setFillAmount(f); }
    // Keys are matched letter by letter, so this spelling has to stay the same here, in setCoins()
    // and in the game.
    int coins() { return engine.prefs().getInt("ToatlEarning"); }
    void setCoins(int c) { engine.prefs().setInt("ToatlEarning", c); }
    float timeScale() const { return engine.time().timeScale(); }

    // A rewarded video ready (through ad network B's default location) or none at either network.
    void setVideoReady(bool ready) {
        eng::Services& s = *eng::Services::of(engine);
        // The scene may have been built without an AdManager, so network B is started here instead
        // of relying on a scene object to do it.
        s.networkB().start(s.config().networkBAppId(), s.config().networkBSignature());
        s.sandboxB()->setReady(eng::AdKindB::RewardedVideo, "Default", ready);
        // Off in both cases, so that a video a test gets to see can only have come through network
        // B.
        s.sandboxC()->setReady("rewardedVideo", false);
    }

    // Hides the objective panel and shows the controls, as its OK button does.
    void pressOk() { button("Canvas/Objective/Ok")->click(); }

private:
    // Tests address objects by the names given here, so renaming or moving one breaks paths such
    // as "Canvas/Objective/Ok".
    void build(eng::Engine& e) {
        eng::SceneObject* canvas = e.createObject("Canvas");
        canvas->add<eng::Canvas>();
        auto panel = [&](const char* name, bool active) {
            eng::SceneObject* o = e.createObject(name, canvas);
            o->setActive(active);
            return o;
        };
        auto text = [&](const char* name, eng::SceneObject* parent) {
            return e.createObject(name, parent)->add<eng::Text>();
        };
        auto btn = [&](const char* name, eng::SceneObject* parent, bool interactable) {
            eng::SceneObject* o = e.createObject(name, parent);
            o->add<eng::UiImage>();
            o->add<eng::Button>()->isInteractable = interactable;
            return o;
        };

        eng::SceneObject* objective = panel("Objective", false);
        eng::Text* objText = text("ObjText", objective);
        // The controller does not exist yet at this point, so the listener looks it up through
        // main() when the click comes. The store's listeners below do the same.
        btn("Ok", objective, true)->get<eng::Button>()->addClickListener([this] { main().OkButton(); });
        eng::SceneObject* controls = panel("Controls", true);
        eng::SceneObject* pause = panel("Pause", false);
        eng::SceneObject* store = panel("Store", false);
        eng::SceneObject* moreTime = btn("MoreTime", store, false);
        eng::SceneObject* moreFuel = btn("MoreFuel", store, false);
        eng::SceneObject* repair = btn("Repair", store, false);
        moreTime->get<eng::Button>()->addClickListener([this] { main().MoreTime(); });
        moreFuel->get<eng::Button>()->addClickListener([this] { main().BuyFuel(); });
        repair->get<eng::Button>()->addClickListener([this] { main().RepairBoat(); });
        // fuel() and setFuel() go through this image's fill amount, so 0.5 means half a tank.
        auto* gauge = e.createObject("Fuel", canvas)->add<eng::UiImage>();
        gauge->fillMethod = eng::FillMethod::Horizontal;
        eng::Text* clock = text("Time", canvas);
        eng::Text* balance = text("Coins", canvas);
        eng::SceneObject* stars[3] = {panel("Star1", false), panel("Star2", false), panel("Star3", false)};
        auto* black = e.createObject("BlackBg", canvas)->add<eng::UiImage>();
        black->colour = eng::Colour(0, 0, 0, 1);

        eng::SceneObject* craft = e.createObject("Boat");
        craft->setTag("Player");
        for (const char* c : {"Hull", "Crew", "VariantOne", "VariantTwo"}) e.createObject(c, craft);
        // Picked by index: children 2 and 3 are VariantOne and VariantTwo in the order of the list
        // above, which leaves Hull and Crew active.
        craft->child(2)->setActive(false);
        craft->child(3)->setActive(false);

        eng::SceneObject* levels = e.createObject("Levels");
        eng::SceneObject* starts = e.createObject("Starts");
        std::vector<eng::SceneObject*> objectives, poses;
        for (int i = 1; i <= 10; ++i) {
            eng::SceneObject* lvl = e.createObject("Level" + std::to_string(i), levels);
            // Level i gets i points, Point0 up to Point(i-1), so the child count alone tells which
            // level a test is looking at.
            for (int k = 0; k < i; ++k) e.createObject("Point" + std::to_string(k), lvl);
            objectives.push_back(lvl);
            eng::SceneObject* p = e.createObject("Start" + std::to_string(i), starts);
            // No two start poses are alike: Start4 stands at (40, 0, -5) turned 36 degrees about
            // y, so the boat's position shows which one was used.
            p->transform().setPosition({10.0f * static_cast<float>(i), 0, -5});
            p->transform().setEulerAngles({0, 9.0f * static_cast<float>(i), 0});
            poses.push_back(p);
        }

        eng::SceneObject* camera = e.createObject("Camera");
        auto* sound = camera->add<AudioScript>();
        sound->bgMusic = toneClip(4);
        sound->buttonClick = toneClip(0.2f);

        if (withAdManager) {
            eng::SceneObject* ads = e.createObject("AdManager");
            ads->add<AdNetworkBSetup>();
            auto* m = ads->add<AdManager>();
            const eng::ServiceConfig& ids = eng::Services::of(e)->config();
            m->androidBanner = ids.networkABannerUnit();
            m->androidInterstitial = ids.networkAInterstitialUnit();
            m->androidRewarded = ids.networkARewardedUnit();
            m->networkCAdID = ids.networkCGameId();
        }

        // Comes last because its fields take pointers to the objects made above.
        auto* m = e.createObject("Controller")->add<MainScript>();
        m->Objective = objective;
        m->ObjText = objText;
        m->Gameplaybuttons = controls;
        m->PauseScreen = pause;
        m->store = store;
        m->moretimebutton = moreTime;
        m->morefuelbutton = moreFuel;
        m->repairboatbutton = repair;
        m->FuelFilling = gauge;
        m->TimeText = clock;
        m->TotalEarning = balance;
        m->BlackBg = black;
        m->star1 = stars[0];
        m->star2 = stars[1];
        m->star3 = stars[2];
        // Both lists are in level order from index 0, so level 4 is at index 3 in each.
        m->Objectives.assign(objectives.begin(), objectives.end());
        m->Positions.assign(poses.begin(), poses.end());
    }
};

}  // namespace game::test
