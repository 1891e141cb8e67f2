#pragma once
// Marks a part of the screen meant for desktop play only, such as the key a button answers to:
// on a phone its object hides itself before the first frame.

#include "engine/core/Behaviour.h"

namespace game {

class DesktopOnly : public eng::Behaviour {
public:
    // No designer fields; registered under the type's scene name.
    static void describe(eng::TypeBuilder<DesktopOnly>& type);

    void onFirstFrame() override;
};

}  // namespace game
