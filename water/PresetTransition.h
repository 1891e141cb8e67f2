#pragma once
// Blending a surface from one preset line to another over time: colours move linearly, numbers
// along the S-curve 3s² − 2s³, one step per call, until the target preset is reached and becomes
// the surface's presetIndex. Only fields change; the surface's late update carries them to the
// material. Colours and numbers that presets hold but that make no sense halfway (the cast-shadow
// values, scales, type, flow, debris switch) keep their values.
//
// A step reads both lines through the parsed-line cache (PresetLine::parsedCached), so a blend
// driven every frame does not re-parse 54 values from text twice per frame.

namespace water {

class UndaliaObject;

class PresetTransition {
public:
    // Invalidates the surface's change caches (every value reaches the material again), then,
    // when the module ships presets and the preset in use is not the one asked for, advances an
    // armed transition or resets the blend position.
    static void PresetUpdate(UndaliaObject& w);
    // Arms a transition when both indices are below the number of loaded lines.
    // setDuration: seconds of scaled time; 0 or less switches at once.
    static void SetPresetTransition(UndaliaObject& w, int frmIndex, int toIndex, float setDuration);
    // Sets the indices and the duration and takes one step now, without arming; called every
    // frame with the same arguments it blends from the current position to the target.
    static void SetLerpTransition(UndaliaObject& w, int frmIndex, int toIndex, float setLerp);
    // One blend step of the frame's scaled duration.
    static void PresetDoTransition(UndaliaObject& w);
    // The surface's change caches back to their start values.
    static void ResetFlagVariables(UndaliaObject& w);
};

}  // namespace water
