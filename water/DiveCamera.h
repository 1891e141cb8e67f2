#pragma once
// A look under the sea from the play camera. While the dive key is held (or `diving` is set) the
// camera sinks smoothly to diveDepth metres under the wavy surface below it and levels its gaze
// a little; let go, it rises back to where its follow camera keeps it. It moves the camera late
// in the frame, after the follow camera (it stands after it on the camera object); the follow
// camera's height damping then carries it back up at the follow camera's own pace.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Maths.h"

namespace water {

class UndaliaModule;

class DiveCamera : public eng::Behaviour {
public:
    // Registers the designer fields and handlers under the type's scene name.
    static void describe(eng::TypeBuilder<DiveCamera>& type);

    // ---- Designer fields -------------------------------------------------------------------
    std::string diveKey = "u";  // held: dive; empty: only `diving` and the handlers dive
    bool diving = false;  // dive without the key (a button's ToggleDive sets it)
    float diveDepth = 2.5f;  // metres under the surface at the bottom of the dive, > 0
    float diveTime = 0.6f;  // seconds to go down or come up, > 0
    float levelPitch = -4;  // degrees of pitch the camera turns to at the bottom (negative: up)

    // ---- State -----------------------------------------------------------------------------
    float diveAmount = 0;  // 0 at the follow camera's place, 1 at the bottom of the dive

    void onCreate() override;
    void onLateFrame() override;

    void ToggleDive() { diving = !diving; }
    void StartDive() { diving = true; }
    void EndDive() { diving = false; }

private:
    eng::Ref<UndaliaModule> module_;
};

}  // namespace water
