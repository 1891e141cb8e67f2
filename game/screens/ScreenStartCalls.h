#pragma once
// A designer's list of handler calls made once the scene has started (after every behaviour's
// first-frame moment of that frame), for screens that expect the scene to call something of
// theirs at start, such as the level-selection screen's star drawing.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/HandlerBinding.h"

namespace game {

class ScreenStartCalls : public eng::Behaviour {
public:
    // Registers the designer fields and handlers under the type's scene name.
    static void describe(eng::TypeBuilder<ScreenStartCalls>& type);

    std::vector<eng::HandlerBinding> onStart;  // called in order, once

    void onFirstFrame() override;
    // Runs the calls (they run by themselves once; a button may bind this to run them again).
    void Run();
};

}  // namespace game
