#pragma once
// The splash scene: shows the game's logo for a while, then opens the loading scene (build
// index 1).

#include "engine/core/Behaviour.h"

namespace game {

class SplashHandler : public eng::Behaviour {
public:
    // Registers the designer fields and handlers under the type's scene name.
    static void describe(eng::TypeBuilder<SplashHandler>& type);

    float secToLoadMenu = 3;  // seconds the splash stays, >= 0 (scaled time)

    void onFirstFrame() override;

    // Called by name once the splash time is over: opens build index 1.
    void k();
};

}  // namespace game
