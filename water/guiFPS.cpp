#include "water/guiFPS.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Picture.h"
#include "water/UndaliaModule.h"
#include "water/UndaliaObject.h"

namespace water {

const char* const guiFPS::kDemoPresetNames[kDemoPresets] = {"clear blue", "deep dark wave", "caribbean blue",
                                                            "thick mud", "swimming pool"};
const char* const guiFPS::kTierNames[6] = {"basic dx9", "basic dx11", "pro dx9", "pro dx11", "ios", "android"};

void guiFPS::onCreate() {
    moduleObject = UndaliaModule::find(engine());
    eng::SceneObject* ocean = engine().find("UNDALIA_Surface_Ocean");
    oceanObject = ocean ? ocean->get<UndaliaObject>() : nullptr;
}

void guiFPS::onFirstFrame() {
    if (moduleObject) currentMode = useMode = moduleObject->platformTierIndex;
    if (oceanObject) {
        currentPreset = oceanObject->presetIndex;
        currentPresetFile = oceanObject->presetFileIndex;
    }
    timeleft = updateInterval;
}

void guiFPS::onFrame() {
    eng::Engine& e = engine();
    if (moduleObject) VerMsg = "|  Ver. " + moduleObject->undaliaVersionNumber;

    // Frame rate over the reading interval, in real frames: a paused game still shows how
    // fast it draws.
    const float dt = e.time().unscaledFrameDuration();
    if (dt > 0) {
        timeleft -= dt;
        accum += 1.0f / dt;
        frames += 1;
        if (timeleft <= 0) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "FPS: %.0f", static_cast<double>(accum / frames));
            GuiMsg = buf;
            accum = frames = 0;
            timeleft = updateInterval > 0 ? updateInterval : 0.3f;
        }
    }

    const eng::Input& in = e.input();
    inputKeyMode = in.released("1");
    inputKeyPreset = in.released("2");

    if (inputKeyMode) {
        currentMode = nextInCycle(currentMode, kDesktopTiers);
        if (currentMode != useMode) {
            useMode = currentMode;
            if (moduleObject) moduleObject->platformTierIndex = useMode;
        }
    }
    if (moduleObject) {
        const int tier = moduleObject->platformTierIndex;
        if (tier >= 0 && tier < 6) displayMode = kTierNames[tier];
    }

    if (inputKeyPreset) {
        currentPreset = nextInCycle(currentPreset, kDemoPresets);
        if (currentPreset != usePreset) {
            usePreset = currentPreset;
            if (oceanObject) {
                // Setting a preset takes the line and file indices only within the lines loaded
                // already: a surface that has not read its shipped file yet reads it first, or the
                // first press would land on the wrong preset.
                if (oceanObject->presetDataArray.empty()) oceanObject->PresetSetFileBuild();
                oceanObject->UndaliaSetPreset(kDemoPresetFile[usePreset], kDemoPresetLine[usePreset]);
            }
        }
    }
    if (usePreset >= 0 && usePreset < kDemoPresets) displayPreset = kDemoPresetNames[usePreset];
}

void guiFPS::onGuiPass() {
    eng::Gui::setColour({0, 0, 0, 1});
    eng::Gui::label({15, 10, 600, 20}, "Sea Chase water 2.0");
    eng::Gui::label({323, 10, 200, 20}, VerMsg);
    eng::Gui::setColour({1, 0.45f, 0, 1});
    eng::Gui::label({15, 26, 100, 20}, GuiMsg);
    eng::Gui::label({90, 26, 150, 20}, "Mode: " + displayMode);
    eng::Gui::label({250, 26, 250, 20}, "Preset: " + displayPreset);
    if (showLabel) {
        eng::Gui::setColour(labelColor);
        eng::Gui::drawTexture(eng::Vec2(15, 53), showLabel);
    }
}

void guiFPS::describe(eng::TypeBuilder<guiFPS>& type) {
    type.field("showLabel", &guiFPS::showLabel)
        .field("labelOffset", &guiFPS::labelOffset)
        .field("labelColor", &guiFPS::labelColor)
        .field("updateInterval", &guiFPS::updateInterval)
        .field("GuiMsg", &guiFPS::GuiMsg)
        .field("VerMsg", &guiFPS::VerMsg)
        .field("displayMode", &guiFPS::displayMode)
        .field("displayPreset", &guiFPS::displayPreset)
        .field("accum", &guiFPS::accum)
        .field("frames", &guiFPS::frames)
        .field("timeleft", &guiFPS::timeleft)
        .field("moduleObject", &guiFPS::moduleObject)
        .field("oceanObject", &guiFPS::oceanObject)
        .field("currentMode", &guiFPS::currentMode)
        .field("useMode", &guiFPS::useMode)
        .field("currentPreset", &guiFPS::currentPreset)
        .field("usePreset", &guiFPS::usePreset)
        .field("currentPresetFile", &guiFPS::currentPresetFile)
        .field("inputKeyMode", &guiFPS::inputKeyMode)
        .field("inputKeyPreset", &guiFPS::inputKeyPreset);
}

}  // namespace water
