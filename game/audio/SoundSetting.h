#pragma once
// The player's sound switch, kept on the device under "SoundOff" (1 = off) so that it holds in
// every scene and across launches. Off silences music and effects alike: the game's sound gate
// closes and the engine's master volume goes to 0. Each scene's sound player applies it as the
// scene starts; the main menu's switch changes it.

namespace eng {
class Engine;
}

namespace game::SoundSetting {

// True unless the player switched the sound off.
bool on(eng::Engine& engine);
// Stores the switch and applies it at once.
void set(eng::Engine& engine, bool on);
// Applies the stored switch to the sound gate and the master volume.
void apply(eng::Engine& engine);

}  // namespace game::SoundSetting
