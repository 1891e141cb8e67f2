// The showcase's controls: the status line's keys walk the tiers and the demo presets, its frame
// rate reads what the frames take, the shared input state follows the keys, and the sky sphere
// stays on its camera.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/core/Input.h"
#include "tests/water/SeaWorld.h"
#include "water/BetterSkyboxHandler.h"
#include "water/guiFPS.h"
#include "water/und_demo_InputController.h"

namespace water::test {
namespace {

// One press and release of a key: it counts on the frame it comes up.
void tap(SeaWorld& sea, const char* key) {
    // Down and up get a frame each, so a tap moves the sea on by two frames. Without the frame in
    // between, the release would overwrite the press before a frame had run.
    sea.engine->input().setKey(key, true);
    sea.frame();
    sea.engine->input().setKey(key, false);
    sea.frame();
}

TEST(DemoControlsTest, ThePresetKeyWalksTheFiveDemoPresetsApplyingEachOnce) {
    SeaWorld sea;
    sea.library->presetRepository = {"water/presets/UNDALIA_PRESET_inland.txt", "water/presets/UNDALIA_PRESET_ocean.txt"};
    auto* gui = sea.module->object().add<guiFPS>();
    sea.firstUpdate();
    ASSERT_EQ(gui->usePreset, 0);
    // Pairs of file and line: the first number indexes presetRepository (0 inland, 1 ocean), the
    // second is the preset within that file. The walk starts on "clear blue", so that pair comes
    // last, when the fifth tap wraps round to 0.
    const std::vector<std::pair<int, int>> expected = {{1, 1}, {1, 3}, {0, 6}, {0, 7}, {1, 0}};
    const char* names[] = {"deep dark wave", "caribbean blue", "thick mud", "swimming pool", "clear blue"};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        tap(sea, "2");
        EXPECT_EQ(gui->usePreset, static_cast<int>((i + 1) % 5));
        EXPECT_EQ(std::make_pair(sea.surface->presetFileIndex, sea.surface->presetIndex), expected[i]);
        EXPECT_EQ(gui->displayPreset, names[i]);
        // Held or idle frames apply nothing more: a preset chosen by other means stays.
        sea.surface->presetIndex = 2;
        // None of the expected pairs uses index 2, so a preset applied again during these frames
        // would show as a changed index.
        sea.frames(3);
        EXPECT_EQ(sea.surface->presetIndex, 2);
        sea.surface->presetIndex = expected[i].second;
    }
}

TEST(DemoControlsTest, TheTierKeyCyclesTheDesktopTiers) {
    struct Row {
        int from, to;
        const char* shown;
    };
    // Tiers 5 and 4 drop to 0, 2 steps up to 3, and 3 wraps to 0. The starting tier is a
    // constructor argument, hence a new SeaWorld for every row.
    const Row rows[] = {{5, 0, "basic dx9"}, {4, 0, "basic dx9"}, {2, 3, "pro dx11"}, {3, 0, "basic dx9"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.from);
        SeaWorld sea(r.from);
        auto* gui = sea.module->object().add<guiFPS>();
        sea.firstUpdate();
        EXPECT_EQ(gui->useMode, r.from);
        tap(sea, "1");
        EXPECT_EQ(sea.module->platformTierIndex, r.to);
        EXPECT_EQ(gui->displayMode, r.shown);
    }
}

TEST(DemoControlsTest, TheStatusLineReadsTheFrameRate) {
    SeaWorld sea;
    auto* gui = sea.module->object().add<guiFPS>();
    sea.frames(60);
    EXPECT_EQ(gui->GuiMsg, "FPS: 60");
    EXPECT_EQ(gui->VerMsg, "|  Ver. " + sea.module->undaliaVersionNumber);
    // Thirty frames of 1/30 s make one second of play, enough for the readout to leave 60 and
    // settle on 30.
    for (int i = 0; i < 30; ++i) sea.frame(1.0f / 30);
    EXPECT_EQ(gui->GuiMsg, "FPS: 30");
    // A paused game still shows how fast it draws.
    sea.engine->time().setTimeScale(0);
    // The readout still stands at 30 here, so reaching 60 proves that it keeps measuring while
    // scaled time stands still.
    sea.frames(60);
    EXPECT_EQ(gui->GuiMsg, "FPS: 60");
}

TEST(DemoControlsTest, TheSharedInputStateFollowsTheKeysAndButtons) {
    SeaWorld sea;
    sea.module->object().add<und_demo_InputController>();
    eng::Input& in = sea.engine->input();
    in.setKey("w", true);
    in.setKey("left shift", true);
    in.setMouseButton(1, true);
    // The controller's flags are static and are brought up to date by a frame, so one has to run
    // after the keys change, here and again after releaseAll.
    sea.frame();
    EXPECT_TRUE(und_demo_InputController::inputKeyW);
    EXPECT_TRUE(und_demo_InputController::inputKeySHIFTL);
    EXPECT_TRUE(und_demo_InputController::inputMouseKey1);
    EXPECT_FALSE(und_demo_InputController::inputKeyS);
    EXPECT_FALSE(und_demo_InputController::inputMouseKey0);
    in.releaseAll();
    sea.frame();
    EXPECT_FALSE(und_demo_InputController::inputKeyW);
    EXPECT_FALSE(und_demo_InputController::inputMouseKey1);
}

TEST(DemoControlsTest, TheSkySphereStaysOnItsCameraAndSwitchesMaterial) {
    SeaWorld sea;
    eng::SceneObject& camObject = sea.camera->object();
    eng::SceneObject* holder = sea.engine->createObject("Sky", &camObject);
    eng::SceneObject* sphere = sea.engine->createObject("BS_SkyObject", holder);
    // An off-centre start, so that the zero position checked below must come from the handler.
    sphere->transform().setLocalPosition({3, 4, 5});
    auto* r = sphere->add<eng::MeshRenderer>();
    auto* sky = holder->add<BetterSkyboxHandler>();
    auto alpha = std::make_shared<eng::Material>();
    sky->alphaMat = alpha;
    sky->yRotation = 10;
    sea.camera->clearFlags = eng::ClearFlags::SolidColour;
    sea.frame();
    EXPECT_EQ(sky->useCamera, sea.camera);
    EXPECT_EQ(sphere->transform().localScale(), eng::Vec3(2000));
    EXPECT_EQ(sphere->transform().localPosition(), eng::Vec3(0));
    // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1. The
    // yaw of 281 is yRotation's 10 added to 271.
    EXPECT_NEAR(std::fabs(glm::dot(sphere->transform().rotation(), eng::fromEuler({-90, 281, 0}))), 1, 1e-5f);

    sea.camera->farClip = 500;
    sky->skyIndex = 1;
    sea.frame();
    // The scale is twice the far clip: 500 gives 1000.
    EXPECT_EQ(sphere->transform().localScale(), eng::Vec3(1000));
    ASSERT_TRUE(r->sharedMaterial());
    EXPECT_NE(r->sharedMaterial(), alpha);  // its own copy
    EXPECT_EQ(r->sharedMaterial()->renderQueue(), BetterSkyboxHandler::kSkyQueue);
    EXPECT_EQ(sky->skyUseIndex, 1);

    // Disabling must bring back the SolidColour set before the first frame, at once and without
    // another frame; starting from Skybox makes that change visible.
    sea.camera->clearFlags = eng::ClearFlags::Skybox;
    sky->setEnabled(false);
    EXPECT_EQ(sea.camera->clearFlags, eng::ClearFlags::SolidColour);
}

}  // namespace
}  // namespace water::test
