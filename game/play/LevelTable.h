#pragma once
// What differs between the ten levels of the play scene: the level clock and the skybox group.

#include <string_view>

namespace game {

struct LevelSetup {
    float seconds = 0;  // level clock at the start, seconds > 0
    int skybox = 0;     // entry of the level controller's four skyboxes, 0..3
};

class LevelTable {
public:
    static constexpr int kLevels = 10;
    // Every level gives the player the same objective.
    static constexpr std::string_view kObjective =
        "Chase the dolphin.Reach to the target and catch fish and put them on boat.Avoid collision with dolphin";

    // The set-up of level 1..10, or null for any other number.
    static const LevelSetup* find(int level);
};

}  // namespace game
