// What a behaviour holds once the object or component it refers to is gone, in the shipped scenes:
// the reference reads as missing (the behaviour looks again or does without), and nothing reads
// the freed target. Run under the address sanitizer these rows are where a dangling pointer
// shows.

#include "ScreenRig.h"
#include "engine/core/Registry.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "game/actors/HookScript.h"
#include "game/actors/Point.h"
#include "game/ads/VideoAdsButton.h"
#include "game/screens/VehicleSelection.h"
#include "water/UndaliaModule.h"
#include "water/Undalia_reflectionMirror.h"

namespace game::test {
namespace {

// The first behaviour of type T in the scenes, active or not.
template <class T>
T* firstOf(eng::Engine& engine, bool (*wanted)(const T&) = nullptr) {
    for (eng::Behaviour* b : engine.behaviours())
        if (auto* t = dynamic_cast<T*>(b); t && (!wanted || wanted(*t))) return t;
    return nullptr;
}

struct GoneCase {
    const char* name;
    void (*run)(ScreenRig& rig);
};

// The play scene's camera is replaced: the water module takes up the new main camera and the
// mirror keeps one reflection camera, for the new camera only.
void cameraUnderTheWaterModule(ScreenRig& rig) {
    rig.open("Play");
    rig.seconds(0.6f);
    auto* module = water::UndaliaModule::find(rig.engine);
    auto* mirror = rig.engine.find("Undalia_reflectionObject")->get<water::Undalia_reflectionMirror>();
    ASSERT_TRUE(module && mirror);
    eng::SceneObject* old = module->setCamera;
    ASSERT_NE(old, nullptr);
    const std::uint64_t oldCamera = old->get<eng::Camera>()->id();
    const std::uint64_t oldObject = old->id();

    rig.engine.destroy(*old);
    eng::SceneObject* fresh = rig.engine.createObject("Replacement Camera");
    fresh->setTag("MainCamera");
    fresh->transform().setPosition({0, -3, 0});  // under the water
    fresh->transform().setEulerAngles({-30, 0, 0});
    auto* camera = fresh->add<eng::Camera>();
    rig.seconds(0.3f);

    EXPECT_EQ(module->setCamera, fresh);
    EXPECT_EQ(module->setCameraComponent, camera);
    EXPECT_GT(module->currentObjectDepth, 0.0f) << "the camera refresh follows the new camera under water";
    EXPECT_EQ(mirror->m_ReflectionCameras.count(oldCamera), 0u) << "the gone camera's entry goes with it";
    for (const auto& [id, entry] : mirror->m_ReflectionCameras) EXPECT_EQ(entry.viewing, camera);
    EXPECT_EQ(rig.engine.find("Mirror Refl Camera id" + std::to_string(mirror->object().id()) + " for " +
                              std::to_string(oldObject)),
              nullptr);
}

// A vehicle of the selection list is destroyed; paging onto its row shows nothing and the other
// rows stay as they were.
void destroyedListRow(ScreenRig& rig) {
    rig.open("VehicleSelection");
    auto& screen = *rig.at("Main Camera")->get<VehicleSelection>();
    ASSERT_GE(screen.List.size(), 3u);
    eng::SceneObject* first = screen.List[0];
    eng::SceneObject* last = screen.List[2];
    screen.List[1]->destroy();
    rig.frame();
    rig.press("Canvas/Right");
    rig.frame();
    EXPECT_EQ(screen.List[1], nullptr);
    EXPECT_EQ(screen.List[0], first);
    EXPECT_EQ(screen.List[2], last);
    rig.press("Canvas/Right");
    rig.frame();
    EXPECT_TRUE(last->activeSelf()) << "paging goes on past the missing row";
}

// A hooked fish is destroyed: the hook's points label reads as missing to anyone who reads the
// field (the runner's checks, instantiate).
void destroyedFish(ScreenRig& rig) {
    rig.open("Play");
    auto* hook = firstOf<HookScript>(rig.engine);
    Point* label = firstOf<Point>(rig.engine, [](const Point& p) { return p.object().hasTag("Fish"); });
    ASSERT_TRUE(hook && label && label->object().get<eng::Collider>());
    eng::SceneObject* fish = &label->object();
    hook->onTriggerEnter(*fish->get<eng::Collider>());
    ASSERT_EQ(hook->point, fish->get<Point>());

    rig.engine.destroy(*fish);
    rig.frame();
    EXPECT_EQ(hook->point, nullptr);
    const eng::FieldValue read = hook->type()->field("Point")->get(*hook);
    ASSERT_TRUE(read.isRef());
    EXPECT_EQ(read.ref().path, "");
}

// The ad manager's object outlives the splash screen; a label on it that was given the splash
// camera draws with the next scene's main camera, and the manager still serves.
void sceneChangeUnderTheAdManager(ScreenRig& rig) {
    rig.open("Splash");
    AdManager* manager = AdManager::instance;
    ASSERT_NE(manager, nullptr);
    auto* label = manager->object().add<Point>();
    label->Cam = rig.engine.find("Main Camera")->get<eng::Camera>();
    ASSERT_NE(label->Cam, nullptr);
    rig.frame();

    LogTap log;
    ASSERT_TRUE(rig.engine.loadSceneNow("VehicleSelection"));  // a scene with a main camera
    rig.frames(3);
    EXPECT_EQ(label->Cam, nullptr);
    EXPECT_EQ(AdManager::instance, manager);
    EXPECT_EQ(log.count("Point on '" + manager->object().path() + "': no camera; the label is not drawn"), 0)
        << "the main camera of the new scene places it";
}

// The button under a watch-a-video behaviour is replaced: the new one is kept as unpressable as
// the old one while no video is ready.
void componentReplacedOnItsObject(ScreenRig& rig) {
    rig.open("MainMenu");
    rig.rewardedVideo(false);
    eng::SceneObject* o = rig.engine.createObject("WatchVideo");
    eng::Button* old = o->add<eng::Button>();
    o->add<VideoAdsButton>();
    rig.frames(2);
    ASSERT_FALSE(old->interactable());

    rig.engine.destroy(*old);
    rig.frame();
    eng::Button* fresh = o->add<eng::Button>();
    ASSERT_TRUE(fresh->interactable());
    rig.frame();
    EXPECT_FALSE(fresh->interactable());
    rig.rewardedVideo(true);
    rig.frame();
    EXPECT_TRUE(fresh->interactable());
}

class GoneTargets : public ScreenRig, public ::testing::WithParamInterface<GoneCase> {};

TEST_P(GoneTargets, ReadAsMissing) { GetParam().run(*this); }

INSTANTIATE_TEST_SUITE_P(References, GoneTargets,
                         ::testing::Values(GoneCase{"CameraUnderTheWaterModule", cameraUnderTheWaterModule},
                                           GoneCase{"DestroyedListRow", destroyedListRow},
                                           GoneCase{"DestroyedFish", destroyedFish},
                                           GoneCase{"SceneChangeUnderTheAdManager", sceneChangeUnderTheAdManager},
                                           GoneCase{"ComponentReplacedOnItsObject", componentReplacedOnItsObject}),
                         [](const ::testing::TestParamInfo<GoneCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace game::test
