#pragma once
// Registers every game behaviour with its designer fields and handlers, and the game state's
// fields as globals ("StaticVariables.LevelCounter", "MainScript.targetTime") for the headless
// runner. Call once at start-up, after the engine's own types; repeated calls do nothing.

namespace game {

void registerGameTypes();

}  // namespace game
