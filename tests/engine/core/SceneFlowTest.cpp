#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/core/Log.h"

namespace eng::test {
namespace {

// Ends the level: stores the result and asks for the next scene, then writes one more key.
class Finisher : public Behaviour {
public:
    void onFrame() override {
        if (done) return;
        done = true;
        engine().prefs().setInt("LevelSuccess", 1);
        engine().loadScene("GameOver");
        engine().prefs().setInt("TimesUp", 2);  // written after the request, still in this frame
        framesAfterRequest = 0;
    }
    void onLateFrame() override { ++framesAfterRequest; }
    bool done = false;
    // Static: the finisher is gone with its scene by the time the test reads it.
    static inline int framesAfterRequest = -1;
};

// Reads the hand-over keys at its creation moment.
class Reader : public Behaviour {
public:
    void onCreate() override {
        success = engine().prefs().getInt("LevelSuccess");
        timesUp = engine().prefs().getInt("TimesUp");
    }
    static inline int success = -1;
    static inline int timesUp = -1;
};

struct SceneFlow : ::testing::Test {
    SceneFlow() {
        registerProbe();
        Registry::get().add<Finisher>("Finisher");
        Registry::get().add<Reader>("Reader");
        engine.addToBuildList({"Play", "", [](Engine& e) { e.createObject("Level")->add<Finisher>(); }});
        engine.addToBuildList({"GameOver", "", [](Engine& e) { e.createObject("Screen")->add<Reader>(); }});
    }
    Engine engine;
};

TEST_F(SceneFlow, ChangeTakesEffectAfterTheFrameWithKeysStored) {
    ASSERT_TRUE(engine.loadSceneNow("Play"));
    Finisher::framesAfterRequest = -1;
    engine.frame(0.02f);
    // The late moment of the requesting frame still ran in the old scene.
    EXPECT_EQ(Finisher::framesAfterRequest, 1);
    EXPECT_EQ(engine.activeScene().name(), "GameOver");
    EXPECT_EQ(Reader::success, 1);
    EXPECT_EQ(Reader::timesUp, 2);
    EXPECT_EQ(engine.find("Level"), nullptr);
}

TEST_F(SceneFlow, KeptObjectsSurviveAndOthersGetDisabled) {
    ASSERT_TRUE(engine.loadSceneNow("GameOver"));
    SceneObject* keep = engine.createObject("Keeper");
    keep->add<Probe>();
    engine.keepAcrossScenes(*keep);
    SceneObject* local = engine.createObject("Local");
    local->add<Probe>();
    engine.frame(0.02f);
    moments().clear();
    ASSERT_TRUE(engine.loadScene(1));
    engine.frame(0.02f);
    EXPECT_EQ(engine.find("Keeper"), keep);
    EXPECT_EQ(engine.find("Local"), nullptr);
    int disabledLocal = 0, disabledKeeper = 0;
    for (auto& l : moments().lines) {
        disabledLocal += l == "disabled Local";
        disabledKeeper += l == "disabled Keeper";
    }
    EXPECT_EQ(disabledLocal, 1);
    EXPECT_EQ(disabledKeeper, 0);
}

// Keeps its own object across scenes as soon as it is created, as a single ad manager does.
class SelfKeeper : public Behaviour {
public:
    void onCreate() override { engine().keepAcrossScenes(object()); }
};

TEST_F(SceneFlow, AnObjectLeavingTheSceneWhileItWakesDoesNotSkipTheNext) {
    Registry::get().add<SelfKeeper>("SelfKeeper");
    engine.addToBuildList({"Mixed", "", [](Engine& e) {
        e.createObject("Manager")->add<SelfKeeper>();
        e.createObject("Camera")->add<Probe>();
    }});
    moments().clear();
    ASSERT_TRUE(engine.loadSceneNow("Mixed"));
    EXPECT_EQ(moments().lines, (std::vector<std::string>{"create Camera", "enabled Camera"}));
    EXPECT_EQ(&engine.find("Manager")->scene(), &engine.persistentScene());
}

TEST_F(SceneFlow, ReloadAndUnknownScenes) {
    ASSERT_TRUE(engine.loadSceneNow("GameOver"));
    SceneObject* first = engine.find("Screen");
    engine.reloadScene();
    engine.frame(0.02f);
    EXPECT_NE(engine.find("Screen"), nullptr);
    EXPECT_NE(engine.find("Screen"), first);
    EXPECT_FALSE(engine.loadScene("Nowhere"));
    EXPECT_FALSE(engine.loadScene(7));
    engine.frame(0.02f);
    EXPECT_EQ(engine.activeScene().name(), "GameOver");
}

TEST_F(SceneFlow, RefusedSceneLeavesTheOldOnePlaying) {
    ASSERT_TRUE(engine.loadSceneNow("GameOver"));
    engine.addToBuildList({"Broken", "scenes/does-not-exist.json", nullptr});
    LogCapture log;
    EXPECT_TRUE(engine.loadScene("Broken"));
    engine.frame(0.02f);
    EXPECT_EQ(engine.activeScene().name(), "GameOver");
    EXPECT_EQ(log.count("scenes/does-not-exist.json: cannot read the scene file"), 1);
}

}  // namespace
}  // namespace eng::test
