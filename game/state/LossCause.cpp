/*
 * Turns the numeric loss cause into fixed English text through two parallel switches over the same
 * four constants, so a new cause needs a case in both. The returned views point at string literals
 * and stay valid for the whole run.
 */
#include "game/state/LossCause.h"

#include "game/state/StaticVariables.h"

namespace game::LossCause {

std::string_view line(int cause) {
    switch (cause) {
        case StaticVariables::kLostTime: return "OUT OF TIME!";
        case StaticVariables::kLostFuel: return "OUT OF FUEL!";
        case StaticVariables::kLostDolphin: return "THE DOLPHIN CAUGHT YOU!";
        case StaticVariables::kLostRock: return "WRECKED ON THE ROCKS!";
        // Also reached by kNotLost (0), so every int yields non-empty text.
        default: return "LEVEL LOST";
    }
}

std::string_view advice(int cause) {
    switch (cause) {
        case StaticVariables::kLostTime: return "The clock ran out before the fish was in the boat. Head straight for the spot!";
        case StaticVariables::kLostFuel: return "The tank ran dry. Hold GO only as long as you need it!";
        case StaticVariables::kLostDolphin: return "The dolphin touched your boat. Watch for its fin and keep clear of it!";
        case StaticVariables::kLostRock: return "Your boat struck a rock and was not repaired. Slow down near the reefs!";
        default: return "Pick a level and try again!";
    }
}

}  // namespace game::LossCause
