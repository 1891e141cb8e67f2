#pragma once
// The keyboard and mouse as the showcase's controllers read them: one shared state, refreshed
// every frame by whichever controller objects a scene holds (one is enough).

#include "engine/core/Behaviour.h"

namespace water {

class und_demo_InputController : public eng::Behaviour {
public:
    // Registers the shared fields under the type's scene name.
    static void describe(eng::TypeBuilder<und_demo_InputController>& type);

    // Held this frame: "w", "s", "a", "d", "q", "e".
    static bool inputKeyW, inputKeyS, inputKeyA, inputKeyD, inputKeyQ, inputKeyE;
    // Held this frame: "mouse 0", "mouse 1".
    static bool inputMouseKey0, inputMouseKey1;
    // Raw axes this frame: "Mouse X", "Mouse Y", "Mouse ScrollWheel".
    static float inputMouseX, inputMouseY, inputMouseWheel;
    // Held this frame: "left shift", "space", "f", "escape".
    static bool inputKeySHIFTL, inputKeySPACE, inputKeyF, inputKeyESC;

    void onFrame() override;
};

}  // namespace water
