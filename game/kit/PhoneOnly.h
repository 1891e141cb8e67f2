#pragma once
// Marks a part of the screen meant for touch play only, such as a touch-driven joystick whose
// desktop twin answers the mouse: on a desktop its object hides itself before the first frame.

#include "engine/core/Behaviour.h"

namespace game {

class PhoneOnly : public eng::Behaviour {
public:
    // No designer fields; registered under the type's scene name.
    static void describe(eng::TypeBuilder<PhoneOnly>& type);

    void onFirstFrame() override;
};

}  // namespace game
