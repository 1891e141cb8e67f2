#pragma once
// What differs between the ten levels of the play scene: the level clock, the skybox group, whether
// holding a "Level4Destination" zone wins the level, and the collision count the level starts with.

#include <string_view>

namespace game {

struct LevelSetup {
    float seconds = 0;  // level clock at the start, seconds > 0
    int skybox = 0;     // entry of the level controller's four skyboxes, 0..3
    bool winsAtDestination = false;  // holding a "Level4Destination" zone to the end of its timer wins
    int collisionCount = 0;          // stored in StaticVariables::collisioncount at set-up
};

class LevelTable {
public:
    static constexpr int kLevels = 10;
    // Every level gives the player the same objective. The dolphin is the hazard: the boat races
    // it to the fishing spot and must not touch it.
    static constexpr std::string_view kObjective =
        "Race the dolphin to the fishing spot, but keep clear of it. Hold the boat inside the ring, "
        "then hook a fish and swing it into the boat.";

    // The set-up of level 1..10, or null for any other number.
    static const LevelSetup* find(int level);
};

}  // namespace game
