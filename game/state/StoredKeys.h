#pragma once
// Every key the game keeps in the preferences store, spelled as stored. Values are 32-bit
// integers except "speed" (a float); an absent key reads as 0 and no read passes another default.
// The store doubles as the blackboard between scenes: the play scene clears the result keys at
// the start of a level, the actors write the outcome, the game-over screen reads it.

#include <string>
#include <string_view>

namespace eng {
class Preferences;
}

namespace game {

class StoredKeys {
public:
    // Coin balance; no bound is enforced by the store.
    static constexpr std::string_view ToatlEarning = "ToatlEarning";
    // Levels 1..n of the level-selection screen are playable; not capped at 10.
    static constexpr std::string_view UnlockedLevels = "UnlockedLevels";
    // 1 = the level just played was won, 0 = not (yet).
    static constexpr std::string_view LevelSuccess = "LevelSuccess";
    // 0 = no failure, 2 = the level was lost.
    static constexpr std::string_view TimesUp = "TimesUp";
    // The star group: exactly one of the three is 1 once a rating was written.
    static constexpr std::string_view OneStars = "OneStars";
    static constexpr std::string_view TwoStars = "TwoStars";
    static constexpr std::string_view ThreeStars = "ThreeStars";
    // Control mode: "Steering" 1 = steering, "Tilt" 2 = tilt.
    static constexpr std::string_view Steering = "Steering";
    static constexpr std::string_view Tilt = "Tilt";
    // Progress of the second level menu.
    static constexpr std::string_view HasPlayed = "HasPlayed";
    static constexpr std::string_view LevelIndex = "LevelIndex";  // 0..5
    // Camera switches of the course player.
    static constexpr std::string_view WinningCamera = "WinningCamera";
    static constexpr std::string_view LosingCamera = "LosingCamera";
    // Vehicles bought on the vehicle-selection screen.
    static constexpr std::string_view Player1 = "Player1";
    static constexpr std::string_view Player2 = "Player2";
    static constexpr std::string_view Player3 = "Player3";
    // The sound switch of the main menu: 1 = off in every scene, 0 or absent = on.
    static constexpr std::string_view SoundOff = "SoundOff";
    // The best rating ever won on a level, 0..3 stars: "BestStars1" .. "BestStars10".
    static std::string bestStarsKey(int level);
    // Shared throttle of the chaser and the pedal (float).
    static constexpr std::string_view speed = "speed";

    // Result values.
    static constexpr int kLevelWon = 1;
    static constexpr int kLevelLost = 2;

    // Writes the star group for a rating of 1, 2 or 3 stars, one key at 1 and the other two at 0,
    // in the order the game-over and level-selection screens have always seen them written.
    // Any other rating writes nothing.
    static void writeStarGroup(eng::Preferences& prefs, int stars);
    // Clears the hand-over keys at the start of a level: "TimesUp" 0, then "LevelSuccess" 0.
    static void clearLevelResult(eng::Preferences& prefs);
};

}  // namespace game
