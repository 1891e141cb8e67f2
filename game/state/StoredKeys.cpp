/*
 * Writes the result keys that carry a level's outcome from one scene to another, and builds the
 * per-level rating key.
 */
#include "game/state/StoredKeys.h"

#include "engine/core/Preferences.h"

namespace game {

void StoredKeys::writeStarGroup(eng::Preferences& prefs, int stars) {
    switch (stars) {
        // Each case writes all three keys, so going from a stored 3 to a rating of 1 also sets
        // ThreeStars back to 0.
        case 1:
            prefs.setInt(OneStars, 1);
            prefs.setInt(TwoStars, 0);
            prefs.setInt(ThreeStars, 0);
            break;
        case 2:
            prefs.setInt(TwoStars, 1);
            prefs.setInt(ThreeStars, 0);
            prefs.setInt(OneStars, 0);
            break;
        case 3:
            prefs.setInt(ThreeStars, 1);
            prefs.setInt(TwoStars, 0);
            prefs.setInt(OneStars, 0);
            break;
        default:
            break;
    }
}

void StoredKeys::clearLevelResult(eng::Preferences& prefs) {
    prefs.setInt(TimesUp, 0);
    prefs.setInt(LevelSuccess, 0);
}

std::string StoredKeys::bestStarsKey(int level) { return "BestStars" + std::to_string(level); }

}  // namespace game
