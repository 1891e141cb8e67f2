// What objects that take no part in a frame cost it: one headless frame of a small game screen (a
// canvas with a HUD's worth of widgets, the water module, a camera, a floating crate) in a scene
// that also holds N objects with nothing on them for the frame to do (plain transforms, half of
// them carrying a component no system reads). The engine is set up as the headless runner sets
// it up, so every system's frame is in it.
//
// BM_SceneFrame/0 is the baseline; an inert object costs (time at N − time at 0) / N. Target:
// under 2 ns a frame.
#include <benchmark/benchmark.h>

#include "bench/ShippedAssets.h"
#include "bench/Targets.h"

#include <string>

#include "app/common/Setup.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "water/UndaliaModule.h"
#include "water/UndaliaModuleLib.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Data some game object might carry; nothing in the engine looks at it.
class Ballast : public eng::Component {
public:
    float kilograms = 1;
};

eng::SceneObject* widgetObject(eng::Engine& e, const std::string& name, eng::SceneObject* parent, eng::Vec2 at) {
    eng::SceneObject* o = e.createObject(name, parent);
    auto* r = o->add<eng::UiRect>();
    r->anchoredPosition = at;
    r->sizeDelta = {120, 40};
    return o;
}

struct Screen {
    eng::Engine engine;

    static eng::EngineConfig config() { return bench::shippedAssets(); }

    explicit Screen(int inert) : engine(config()) {
        eng::Log::get().setEchoToStderr(false);
        app::registerContentTypes();
        app::installEngineSystems(engine, app::SetupOptions{});
        eng::Engine& e = engine;

        eng::SceneObject* cam = e.createObject("Main Camera");
        cam->setTag("MainCamera");
        cam->transform().setPosition({0, 10, -20});
        cam->add<eng::Camera>();
        eng::SceneObject* module = e.createObject("UNDALIA_Module");
        module->add<water::UndaliaModule>();
        module->add<water::UndaliaModuleLib>();
        eng::SceneObject* crate = e.createObject("Crate");
        crate->add<eng::BoxCollider>();
        crate->add<eng::RigidBody>()->setMass(10);

        // A HUD: a few panels of texts, images and buttons, one panel hidden.
        eng::SceneObject* canvas = e.createObject("Canvas");
        canvas->add<eng::Canvas>();
        canvas->add<eng::UiRect>()->stretchToParent();
        for (int p = 0; p < 4; ++p) {
            eng::SceneObject* panel = widgetObject(e, "Panel" + std::to_string(p), canvas, {-300.0f + 200.0f * p, 0});
            panel->add<eng::UiImage>();
            for (int w = 0; w < 5; ++w) {
                eng::SceneObject* label = widgetObject(e, "Label" + std::to_string(w), panel, {0, -80.0f + 40.0f * w});
                label->add<eng::Text>()->text = "00:00";
                eng::SceneObject* button = widgetObject(e, "Button" + std::to_string(w), panel, {60, -80.0f + 40.0f * w});
                button->add<eng::UiImage>();
                button->add<eng::Button>();
            }
            if (p == 3) panel->setActive(false);
        }

        // The inert objects: groups of ten, a root and nine children.
        for (int i = 0; i < inert; i += 10) {
            eng::SceneObject* root = e.createObject("Rock");
            root->add<Ballast>();
            for (int c = 1; c < 10 && i + c < inert; ++c) {
                eng::SceneObject* o = e.createObject("Pebble", root);
                o->transform().setLocalPosition({static_cast<float>(c), 0, 0});
                if (c % 2 == 0) o->add<Ballast>();
            }
        }
        for (int i = 0; i < 30; ++i) engine.frame(kFrame);
    }
};

void BM_SceneFrame(benchmark::State& state) {
    Screen screen(static_cast<int>(state.range(0)));
    for (auto _ : state) screen.engine.frame(kFrame);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SceneFrame)->Arg(0)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
// Under 2 ns a frame for each inert object.
SEA_BENCH_TARGET("BM_SceneFrame/10000", "<= BM_SceneFrame/0 + 20 us");
SEA_BENCH_TARGET("BM_SceneFrame/100000", "<= BM_SceneFrame/0 + 200 us");

}  // namespace
