#pragma once
// What the player is told about a lost level: a short line for the moment of the loss in the play
// scene and a sentence for the game-over screen, by StaticVariables::lossCause.

#include <string_view>

namespace game::LossCause {

// "OUT OF TIME!" and the like; "LEVEL LOST" for a cause the game does not know.
std::string_view line(int cause);
// What happened and what to try, for the lost panel.
std::string_view advice(int cause);

}  // namespace game::LossCause
