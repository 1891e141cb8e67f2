#pragma once
// Holds the frame rate on slow hardware by stepping the water's platform tier down, one rung at a
// time, when frames keep running long: pro DX11 (3) to pro (2), pro to basic (0). The basic tier
// draws the same waves, and the height query answers the same, without the planar reflection and
// the depth pre-pass that the pro tiers' surface shaders read: on a software rasteriser those two
// cost more than the rest of the sea. It never steps up again in the same scene, so the sea does
// not flicker between looks; the next scene starts at its own tier. It sits beside the water
// module and only acts where frames are drawn on a real GPU path (a headless run, with its fixed
// frame time and no pixels, never steps). A scene whose designer or player picked a tier to keep
// sets automatic to false.
//
// A window counts as slow by its median frame, so one long frame (a hitch while something loads)
// does not cost the rest of the scene its look.
//
// Once no lower tier is left (or allowed), frames that still run long step the 3D view's
// resolution down instead: 80 %, 65 %, 50 %, then 40 % of the screen's in each direction, never below
// lowestRenderScale, while the UI keeps the screen's own. The resolution is the renderer's, so it
// holds into the next scene: the machine is no faster there.

#include <vector>

#include "engine/core/Behaviour.h"

namespace water {

class UndaliaModule;

class WaterQuality : public eng::Behaviour {
public:
    static void describe(eng::TypeBuilder<WaterQuality>& type);

    bool automatic = true;  // step the tier down when frames run long; false keeps the chosen tier
    float slowFrameRate = 55;  // frames a second below which frames count as running long, > 0 (of the window's median frame)
    float window = 2;  // seconds of frames averaged for one decision, > 0
    float settle = 1;  // seconds left out after the start and after each step (loading, compiling)
    int lowestTier = 0;  // never below this tier (0 basic, 2 pro)
    float lowestRenderScale = 0.4f;  // the view's resolution never below this fraction of the screen's; 1 keeps it whole
    int steps = 0;  // steps taken in this scene, of the tier and of the resolution

    // The tier one rung below, or the tier itself when there is none (basic, the phone tiers).
    static int lowerTier(int tier);
    // The resolution one rung below (a fraction of the screen's), or scale itself when floor stops it.
    static float lowerRenderScale(float scale, float floor);

    void onFirstFrame() override;
    void onFrame() override;

private:
    eng::Ref<UndaliaModule> module_;
    float waited_ = 0;  // seconds of the settle time gone
    float spent_ = 0;  // seconds of frames in the current window
    std::vector<float> lengths_;  // the window's frame lengths
};

}  // namespace water
