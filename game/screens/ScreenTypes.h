#pragma once
// Registration of the screens around the play scene (splash, loading, main menu, level
// selection, second level menu, game over, vehicle selection) with their fields and handlers.
// The sound player registers with the rest of the game's types.

namespace game {

// Registers the screen types once per process; calling again does nothing.
void registerScreenTypes();

}  // namespace game
