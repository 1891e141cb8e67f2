#pragma once
// A headless engine with the UI system, an 800 × 480 screen, a canvas, and helpers to place
// widgets and drive the mouse and touches frame by frame.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"

namespace eng::test {

// Handlers that write what reached them into one shared list.
class UiRecorder : public Behaviour {
public:
    static std::vector<std::string>& calls() {
        static std::vector<std::string> c;
        return c;
    }
    void Clicked() { calls().push_back("click " + object().name()); }
    void Down() { calls().push_back("down " + object().name()); }
    void Up() { calls().push_back("up " + object().name()); }
    void Value(float v) { calls().push_back("value " + std::to_string(v)); }
    void Pick(int n) { calls().push_back("pick " + std::to_string(n)); }
    void Say(const std::string& s) { calls().push_back("say " + s); }
};

inline void registerUiRecorder() {
    Registry::get()
        .add<UiRecorder>("UiRecorder")
        .handler("Clicked", &UiRecorder::Clicked)
        .handler("Down", &UiRecorder::Down)
        .handler("Up", &UiRecorder::Up)
        .handler("Value", &UiRecorder::Value)
        .handler("Pick", &UiRecorder::Pick)
        .handler("Say", &UiRecorder::Say);
}

class UiTest : public ::testing::Test {
public:
    UiTest() {
        EngineConfig cfg;
        cfg.dataFolder = SEA_SOURCE_DIR "/assets";
        cfg.headless = true;
        engine = std::make_unique<Engine>(cfg);
        ui = &installUi(*engine);
        registerUiRecorder();
        UiRecorder::calls().clear();
        engine->input().setScreenSize(800, 480);
        canvasObject = engine->createObject("Canvas");
        canvas = canvasObject->add<Canvas>();
        recorder = engine->createObject("Recorder")->add<UiRecorder>();
    }

    // An object with a UiRect under parent (the canvas when null), pinned by its bottom-left
    // corner at (x, y) canvas units from the parent's bottom left.
    SceneObject* place(const std::string& name, float x, float y, float w, float h, SceneObject* parent = nullptr) {
        SceneObject* o = engine->createObject(name, parent ? parent : canvasObject);
        UiRect* r = o->add<UiRect>();
        r->anchorMin = r->anchorMax = {0, 0};
        r->pivot = {0, 0};
        r->anchoredPosition = {x, y};
        r->sizeDelta = {w, h};
        return o;
    }

    // Lets a case build a fresh world of its own inside a table loop.
    void TestBody() override {}

    void frame() { engine->frame(1.0f / 60.0f); }
    void mouseTo(float x, float y) { engine->input().setMousePosition({x, y}); }
    void mouseButton(bool down) { engine->input().setMouseButton(0, down); }

    std::unique_ptr<Engine> engine;
    UiSystem* ui = nullptr;
    SceneObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
    UiRecorder* recorder = nullptr;
};

}  // namespace eng::test
