#pragma once
// The water showcase's status line: the frame rate, the platform tier and the demo preset, with
// two keys to walk them. "1" steps the tier through the four desktop tiers (basic, basic DX11,
// pro, pro DX11; any other tier steps to basic), "2" steps through the five demo presets of the
// shipped presets file, applying each once, and then through the presets the player saved in the
// showcase's preset file (savedPresetFile) before it comes round to the first again. With
// blendSeconds above 0 a new preset blends in from what the sea shows now instead of switching
// at once. Drawn in the GUI pass at the top left.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Maths.h"

namespace eng {
class Picture;
}

namespace water {

class UndaliaModule;
class UndaliaObject;

class guiFPS : public eng::Behaviour {
public:
    // Registers the designer fields and handlers under the type's scene name.
    static void describe(eng::TypeBuilder<guiFPS>& type);

    static constexpr int kDemoPresets = 5;
    static constexpr int kDesktopTiers = 4;
    // The demo presets as (preset file, line) of the shipped presets.
    static constexpr int kDemoPresetFile[kDemoPresets] = {1, 1, 1, 0, 0};
    static constexpr int kDemoPresetLine[kDemoPresets] = {0, 1, 3, 6, 7};
    static const char* const kDemoPresetNames[kDemoPresets];
    static const char* const kTierNames[6];

    // ---- Designer fields -------------------------------------------------------------------
    std::shared_ptr<eng::Picture> showLabel;  // optional logo under the text
    eng::Vec2 labelOffset{0.5f, 0.5f};
    eng::Colour labelColor{1, 1, 1, 1};  // logo tint
    float updateInterval = 0.3f;  // seconds between frame-rate readings, > 0
    std::string savedPresetFile;  // short name of the data folder's preset file whose presets join the cycle; empty: none
    int startPreset = -1;  // 0..4: the demo preset the sea starts on, applied before the first frame; -1: the surface's own
    float blendSeconds = 0;  // > 0: seconds of game time over which a new preset blends in; 0: at once

    // ---- Shown text --------------------------------------------------------------------------
    std::string GuiMsg = "---", VerMsg = "---", displayMode = "---", displayPreset = "---";

    // ---- State -----------------------------------------------------------------------------
    float accum = 0, frames = 0, timeleft = 0;
    eng::Ref<UndaliaModule> moduleObject;  // found on creation
    eng::Ref<UndaliaObject> oceanObject;  // the surface on "UNDALIA_Surface_Ocean"
    int currentMode = 0, useMode = 0;  // chosen and applied tier
    int currentPreset = 0, usePreset = 0;  // chosen and applied demo preset
    int currentPresetFile = 0;
    bool inputKeyMode = false, inputKeyPreset = false;  // the keys were released this frame

    std::vector<std::string> savedNames;  // the saved presets in the cycle, as last read

    // ---- Moments ---------------------------------------------------------------------------
    void onCreate() override;
    void onFirstFrame() override;
    void onFrame() override;
    void onGuiPass() override;

    // ---- For the preset editor ---------------------------------------------------------------
    // Ends a running blend where it is going, at once.
    void finishBlend();
    // The surface now shows the saved preset of that name: the cycle goes on from it.
    void showSaved(const std::string& name);
    // Reads the saved presets' names again (after a save or a delete).
    void refreshSaved();
    bool blending() const { return blending_; }

    // The next step of a cycle of n: 0..n-2 step up, anything else goes back to 0.
    static int nextInCycle(int value, int n) { return value >= 0 && value < n - 1 ? value + 1 : 0; }

private:
    void apply(int preset);
    void stepBlend();
    void endBlend();

    bool blending_ = false;
    bool onSavedFile_ = false;  // the surface's lines are the saved presets' file
    float blendT_ = 0;  // 0..1 through the running blend
    int blendFrom_ = 0, blendTo_ = 0;  // line indices of the blend
    std::string blendLine_;  // the look the blend started from, added to the surface's lines for its time
};

}  // namespace water
