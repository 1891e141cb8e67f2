#pragma once
// The list of the game's behaviour types and their scene names. Each type lists its own designer
// fields and handlers in its describe() beside its moments; the game state's fields become globals
// ("StaticVariables.LevelCounter", "MainScript.targetTime") for the headless runner. Call once at
// start-up, after the engine's own types; repeated calls do nothing.
//
// A new behaviour is its own .h/.cpp pair with a describe() and one line in registerGameTypes().

namespace game {

void registerGameTypes();

}  // namespace game
