#pragma once
// A short line shown for a moment at the foot of the screen, over everything else: what a player
// must hear about but need not answer (a link that cannot be opened here). It sits on a canvas of
// its own and goes by itself; a new one replaces the one still up.

#include <string>

#include "engine/core/Behaviour.h"

namespace game {

class Toast : public eng::Behaviour {
public:
    // No designer fields; registered under the type's scene name.
    static void describe(eng::TypeBuilder<Toast>& type);

    // Seconds of real time a toast stays up.
    static constexpr float kSeconds = 2.5f;
    // The root object's name: "Toast/Box/Line" holds the text.
    static constexpr const char* kRootName = "Toast";

    // Puts the line up in the active scene.
    static void show(eng::Engine& engine, const std::string& line);

    void onFrame() override;

private:
    float left_ = kSeconds;
};

}  // namespace game
