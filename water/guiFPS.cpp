/*
 * Draws a status line with the frame rate, platform tier and water preset, and lets two keys
 * change the last two. Each frame updates the averaged rate, handles key releases, advances a
 * running blend and refreshes the texts that the GUI pass prints. A preset number below
 * kDemoPresets picks a shipped preset; a higher one picks an entry of savedNames. The apply step
 * loads the chosen preset into the surface and, when blending, lends the surface's preset list one
 * extra line holding the old look. That line must stay last until the blend ends, so a new preset
 * first finishes the old blend.
 */
#include "water/guiFPS.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Picture.h"
#include "engine/io/Files.h"
#include "water/PresetFile.h"
#include "water/PresetLine.h"
#include "water/UndaliaModule.h"
#include "water/UndaliaObject.h"

namespace water {

const char* const guiFPS::kDemoPresetNames[kDemoPresets] = {"clear blue", "deep dark wave", "caribbean blue",
                                                            "thick mud", "swimming pool"};
// Indexed by the module's platformTierIndex. The key cycles only through the first kDesktopTiers
// entries, so those four must stay in front.
const char* const guiFPS::kTierNames[6] = {"basic dx9", "basic dx11", "pro dx9", "pro dx11", "ios", "android"};

void guiFPS::onCreate() {
    // Either reference may end up empty in a scene without that object, so later uses test it
    // first.
    moduleObject = UndaliaModule::find(engine());
    eng::SceneObject* ocean = engine().find("UNDALIA_Surface_Ocean");
    oceanObject = ocean ? ocean->get<UndaliaObject>() : nullptr;
}

void guiFPS::onFirstFrame() {
    // Both values start from the module's tier, so the first key release steps on from the tier in
    // use.
    if (moduleObject) currentMode = useMode = moduleObject->platformTierIndex;
    if (oceanObject) {
        currentPreset = oceanObject->presetIndex;
        currentPresetFile = oceanObject->presetFileIndex;
    }
    timeleft = updateInterval;
    if (oceanObject && startPreset >= 0 && startPreset < kDemoPresets) {
        // With a zero duration, apply leaves its "from" line empty and returns before starting a
        // blend. The designer's value is put back for later presets.
        const float blend = blendSeconds;
        blendSeconds = 0;  // the first look is there at once
        apply(startPreset);
        blendSeconds = blend;
        // Sets both indices so the next key release continues from here: a start on 2 goes to 3.
        currentPreset = usePreset = startPreset;
    }
}

void guiFPS::onFrame() {
    eng::Engine& e = engine();
    if (moduleObject) VerMsg = "|  Ver. " + moduleObject->undaliaVersionNumber;

    // Frame rate over the reading interval, in real frames: a paused game still shows how
    // fast it draws.
    const float dt = e.time().unscaledFrameDuration();
    // A zero duration would divide by zero below, so such a frame is not counted.
    if (dt > 0) {
        timeleft -= dt;
        accum += 1.0f / dt;
        frames += 1;
        if (timeleft <= 0) {
            char buf[32];
            // This is the mean of the per-frame rates, not frames over elapsed time: frames of 10
            // ms and 30 ms give (100 + 33.3) / 2, shown as 67.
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
    // Read back from the module, so a tier set elsewhere shows too. An index outside the table
    // leaves the last text standing.
    if (moduleObject) {
        const int tier = moduleObject->platformTierIndex;
        if (tier >= 0 && tier < 6) displayMode = kTierNames[tier];
    }

    if (inputKeyPreset) {
        // Read before stepping, because the list's size sets the cycle's length: with two saved
        // presets the cycle is 7 long, and 6 wraps to 0.
        refreshSaved();
        currentPreset = nextInCycle(currentPreset, kDemoPresets + static_cast<int>(savedNames.size()));
        if (currentPreset != usePreset) {
            usePreset = currentPreset;
            apply(usePreset);
        }
    }
    // Runs after the key handling, so a blend begun by this frame's key takes its first step at
    // once.
    if (blending_) stepBlend();
    if (usePreset >= 0 && usePreset < kDemoPresets) displayPreset = kDemoPresetNames[usePreset];
    else if (usePreset >= kDemoPresets && usePreset - kDemoPresets < static_cast<int>(savedNames.size()))
        displayPreset = savedNames[static_cast<size_t>(usePreset - kDemoPresets)];
}

// Expects a preset of 0 or more and, from kDemoPresets up, one that indexes savedNames.
void guiFPS::apply(int preset) {
    UndaliaObject* ocean = oceanObject.get();
    if (!ocean) return;
    // Must come before the current look is captured: it settles the values on the old target and
    // takes the old borrowed line out of the list.
    finishBlend();
    // The look on screen now, as a line the blend can start from.
    const std::string from = blendSeconds > 0 ? PresetLine::build(PresetLine::normaliseName("blend start"),
                                                                  PresetFile::currentValues(*ocean))
                                              : std::string();
    if (preset < kDemoPresets) {
        // Setting a preset takes the line and file indices only within the lines loaded already:
        // a surface that has not read its shipped file yet, or shows a saved preset's file, reads
        // the shipped one first, or the press would land on the wrong preset.
        if (ocean->presetDataArray.empty() || onSavedFile_) {
            ocean->presetFileIndex = kDemoPresetFile[preset];
            ocean->PresetSetFileBuild();
            onSavedFile_ = false;
        }
        ocean->UndaliaSetPreset(kDemoPresetFile[preset], kDemoPresetLine[preset]);
    } else {
        if (!PresetFile::useFolderFile(*ocean, savedPresetFile, false)) return;
        onSavedFile_ = true;
        // The line of that name: the file may have changed since its names were read.
        const std::string& name = savedNames[static_cast<size_t>(preset - kDemoPresets)];
        // Matched by name, not position; of two lines with the same name the first wins.
        int line = -1;
        for (size_t i = 0; i < ocean->presetOptions.size(); ++i)
            if (ocean->presetOptions[i] == name) {
                line = static_cast<int>(i);
                break;
            }
        // The name is gone from the file, so no line is loaded. onSavedFile_ stays set, which
        // makes the next demo preset read its shipped file again.
        if (line < 0) return;
        ocean->presetIndex = line;
        ocean->PresetUpdate();
        ocean->PresetLoad();
    }
    if (from.empty() || ocean->presetDataArray.empty()) return;
    // Taken before the borrowed line is added, so the target can't be that line. With 8 lines the
    // target lies in 0..7 and the start line becomes 8.
    blendTo_ = std::clamp(ocean->presetIndex, 0, static_cast<int>(ocean->presetDataArray.size()) - 1);
    ocean->presetDataArray.push_back(from);
    ocean->presetOptions.push_back("blend start");
    blendFrom_ = static_cast<int>(ocean->presetDataArray.size()) - 1;
    blendLine_ = from;
    blendT_ = 0;
    ocean->presetTransitionCurrent = 0;
    blending_ = true;
}

void guiFPS::stepBlend() {
    UndaliaObject* ocean = oceanObject.get();
    // Also covers blendSeconds being set to 0 during a blend, which would otherwise divide by zero
    // below.
    if (!ocean || !(blendSeconds > 0)) {
        endBlend();
        return;
    }
    ocean->SetLerpTransition(blendFrom_, blendTo_, blendSeconds);
    // Counts the blend's progress in game time to decide when it ends: at 2 seconds, a 0.02 second
    // frame adds 0.01.
    blendT_ += engine().time().frameDuration() / blendSeconds;
    if (blendT_ >= 1.0f) endBlend();
}

void guiFPS::finishBlend() {
    if (!blending_) return;
    if (UndaliaObject* ocean = oceanObject.get()) {
        // One step past the end lands every blended value on the target.
        ocean->presetTransitionCurrent = 1;
        ocean->SetLerpTransition(blendFrom_, blendTo_, blendSeconds);
    }
    endBlend();
}

void guiFPS::endBlend() {
    blending_ = false;
    UndaliaObject* ocean = oceanObject.get();
    if (!ocean) return;
    // The start line was only borrowed for the blend.
    if (!ocean->presetDataArray.empty() && ocean->presetDataArray.back() == blendLine_ &&
        static_cast<int>(ocean->presetDataArray.size()) - 1 == blendFrom_) {
        // Removed only while it is still last, at the recorded index and with the same text. If
        // the list was rebuilt meanwhile, its own lines stay.
        ocean->presetDataArray.pop_back();
        if (!ocean->presetOptions.empty()) ocean->presetOptions.pop_back();
    }
    // The surface's indices return to the target line, with presetUseIndex one higher: target 3
    // gives 3 and 4.
    ocean->presetIndex = blendTo_;
    ocean->presetUseIndex = blendTo_ + 1;
}

void guiFPS::refreshSaved() {
    // Cleared first, so each early return leaves an empty list and the cycle holds just the demo
    // presets.
    savedNames.clear();
    UndaliaObject* ocean = oceanObject.get();
    if (savedPresetFile.empty() || !ocean) return;
    const std::string path = PresetFile::folderFilePath(*ocean, savedPresetFile);
    if (!eng::Files::exists(path)) return;
    const std::optional<std::string> text = eng::Files::readText(path);
    if (!text) return;
    for (const std::string& line : PresetFile::usableLines(*text, path)) savedNames.push_back(PresetLine::displayName(line));
}

void guiFPS::showSaved(const std::string& name) {
    finishBlend();
    refreshSaved();
    onSavedFile_ = true;
    for (size_t i = 0; i < savedNames.size(); ++i)
        if (savedNames[i] == name) {
            // Sets both indices without calling apply, since the surface already has this look.
            // The third saved name becomes preset 7. An unknown name leaves the cycle where it
            // was.
            currentPreset = usePreset = kDemoPresets + static_cast<int>(i);
            displayPreset = name;
            return;
        }
}

void guiFPS::onGuiPass() {
    eng::Gui::setColour({0, 0, 0, 1});
    eng::Gui::label({15, 10, 600, 20}, "Sea Chase water 2.0");
    eng::Gui::label({323, 10, 200, 20}, VerMsg);
    // A colour holds for the draws that follow, so the frame rate, mode and preset labels share
    // this orange.
    eng::Gui::setColour({1, 0.45f, 0, 1});
    eng::Gui::label({15, 26, 100, 20}, GuiMsg);
    eng::Gui::label({90, 26, 150, 20}, "Mode: " + displayMode);
    eng::Gui::label({250, 26, 250, 20}, "Preset: " + displayPreset);
    if (showLabel) {
        eng::Gui::setColour(labelColor);
        eng::Gui::drawTexture(eng::Vec2(15, 53), showLabel);
    }
}

// The blend's private state and savedNames are not registered; apply and refreshSaved fill them at
// run time.
void guiFPS::describe(eng::TypeBuilder<guiFPS>& type) {
    type.field("showLabel", &guiFPS::showLabel)
        .field("labelOffset", &guiFPS::labelOffset)
        .field("labelColor", &guiFPS::labelColor)
        .field("updateInterval", &guiFPS::updateInterval)
        .field("savedPresetFile", &guiFPS::savedPresetFile)
        .field("startPreset", &guiFPS::startPreset)
        .field("blendSeconds", &guiFPS::blendSeconds)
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
