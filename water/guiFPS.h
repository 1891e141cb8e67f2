#pragma once
// The water showcase's status line: the frame rate, the platform tier and the demo preset, with
// two keys to walk them. "1" steps the tier through the four desktop tiers (basic, basic DX11,
// pro, pro DX11; any other tier steps to basic), "2" steps through the five demo presets of the
// shipped presets file, applying each once. Drawn in the GUI pass at the top left.

#include <memory>
#include <string>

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

    // ---- Moments ---------------------------------------------------------------------------
    void onCreate() override;
    void onFirstFrame() override;
    void onFrame() override;
    void onGuiPass() override;

    // The next step of a cycle of n: 0..n-2 step up, anything else goes back to 0.
    static int nextInCycle(int value, int n) { return value >= 0 && value < n - 1 ? value + 1 : 0; }
};

}  // namespace water
