/*
 * Steps a surface between two preset lines, keeping all progress on the surface itself: the two
 * indices, the duration, the position from 0 to 1 and the armed flag. SetPresetTransition only
 * fills these in, and PresetUpdate then takes the steps, while SetLerpTransition steps directly.
 * Both routes meet in PresetDoTransition, which also finishes the blend. The UndaliaObject methods
 * at the end just forward here.
 */
#include "water/PresetTransition.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Engine.h"
#include "water/PresetFile.h"
#include "water/PresetLine.h"
#include "water/UndaliaModule.h"
#include "water/UndaliaObject.h"

namespace water {

namespace {

// With no lines loaded, n is 0 and an index of 0 is already refused.
bool linesLoaded(const UndaliaObject& w, int frm, int to) {
    const int n = static_cast<int>(w.presetDataArray.size());
    return frm < n && to < n;
}

}  // namespace

void PresetTransition::ResetFlagVariables(UndaliaObject& w) {
    w.resetChangeCaches();
    w.waveTexVec2 = {0, 0};
    w.texturesWereSet = false;
    w.refractChanged = false;
}

void PresetTransition::PresetUpdate(UndaliaObject& w) {
    // Runs before the early returns below, so the caches are reset even when no preset work
    // follows.
    ResetFlagVariables(w);
    if (!w.moduleSplashObject || !w.moduleSplashObject->includePresetsInBuild) return;
    if (w.presetIndex == w.presetUseIndex) return;
    if (w.presetStartTransition) {
        PresetDoTransition(w);
        // Still armed means the blend is under way, and its position must survive until the next
        // update.
        if (w.presetStartTransition) return;
    }
    w.presetTransitionCurrent = 0;
}

void PresetTransition::SetPresetTransition(UndaliaObject& w, int frmIndex, int toIndex, float setDuration) {
    if (!linesLoaded(w, frmIndex, toIndex)) return;
    w.presetTransIndexFrm = frmIndex;
    w.presetTransIndexTo = toIndex;
    w.presetTransitionTime = setDuration;
    w.presetStartTransition = true;
}

void PresetTransition::SetLerpTransition(UndaliaObject& w, int frmIndex, int toIndex, float setLerp) {
    if (!linesLoaded(w, frmIndex, toIndex)) return;
    w.presetTransIndexFrm = frmIndex;
    w.presetTransIndexTo = toIndex;
    w.presetTransitionTime = setLerp;
    PresetDoTransition(w);
}

void PresetTransition::PresetDoTransition(UndaliaObject& w) {
    const float dt = w.engine().time().frameDuration();
    const float duration = w.presetTransitionTime;
    // No duration (or nonsense) means the target at once rather than a division by zero.
    const bool atOnce = !(duration > 0) || !std::isfinite(duration);
    // The position is a fraction of the duration: a frame of 0.02 s in a blend of 2 s adds 0.01.
    // The immediate case reaches at least 1, so the same call also finishes the blend.
    w.presetTransitionCurrent = atOnce ? std::max(1.0f, w.presetTransitionCurrent) : w.presetTransitionCurrent + dt / duration;
    const float t = w.presetTransitionCurrent;

    const std::string* fromLine = PresetFile::selectLine(w, w.presetTransIndexFrm);
    const std::string* toLine = PresetFile::selectLine(w, w.presetTransIndexTo);
    const PresetLine::Values* a = fromLine ? PresetLine::parsedCached(*fromLine) : nullptr;
    // The cache keeps a few lines; copy the first before asking for the second.
    const PresetLine::Values from = a ? *a : PresetLine::Values{};
    const PresetLine::Values* b = toLine ? PresetLine::parsedCached(*toLine) : nullptr;
    // From here a only tells whether the first line parsed; its values come from the copy. If
    // either line is unusable the fields stay as they are, but the position has still advanced.
    if (a && b) {
        const float c = eng::clamp01(t);
        const auto& colours = PresetLine::colourBlocks();
        for (size_t i = 0; i < colours.size(); ++i) {
            if (!colours[i].blend) continue;
            const eng::Colour& p = from.colours[i];
            const eng::Colour& q = b->colours[i];
            // p + (q - p) * 1 rounds away from q by an ulp or two; the end of a blend is its target.
            w.*(colours[i].field) = c >= 1.0f ? q
                                              : eng::Colour{p.r + (q.r - p.r) * c, p.g + (q.g - p.g) * c,
                                                            p.b + (q.b - p.b) * c, p.a + (q.a - p.a) * c};
        }
        float s = eng::clamp01(t);
        // At a position of 0.25 this gives 0.15625, so a number going from 0 to 10 stands at
        // 1.5625 while colours are a quarter of the way.
        s = -2.0f * s * s * s + 3.0f * s * s;
        const auto& numbers = PresetLine::numberBlocks();
        for (size_t i = 0; i < numbers.size(); ++i)
            if (numbers[i].blend) w.*(numbers[i].field) = b->numbers[i] * s + from.numbers[i] * (1.0f - s);
    }
    // Tests the unclamped position, which may overshoot 1 on the last step. Setting it back to 0
    // lets the next blend start from its beginning.
    if (t >= 1.0f) {
        w.presetStartTransition = false;
        w.presetTransitionCurrent = 0;
        w.presetIndex = w.presetTransIndexTo;
    }
}

void UndaliaObject::PresetUpdate() { PresetTransition::PresetUpdate(*this); }
void UndaliaObject::SetPresetTransition(int frmIndex, int toIndex, float setDuration) {
    PresetTransition::SetPresetTransition(*this, frmIndex, toIndex, setDuration);
}
void UndaliaObject::SetLerpTransition(int frmIndex, int toIndex, float setLerp) {
    PresetTransition::SetLerpTransition(*this, frmIndex, toIndex, setLerp);
}
void UndaliaObject::PresetDoTransition() { PresetTransition::PresetDoTransition(*this); }
void UndaliaObject::ResetFlagVariables() { PresetTransition::ResetFlagVariables(*this); }

}  // namespace water
