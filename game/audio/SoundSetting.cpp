/*
 * Treats one stored integer as the truth and copies it into the gate and the master volume on each
 * apply.
 */
#include "game/audio/SoundSetting.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "game/state/StaticVariables.h"
#include "game/state/StoredKeys.h"

namespace game::SoundSetting {

bool on(eng::Engine& engine) { return engine.prefs().getInt(StoredKeys::SoundOff) != 1; }

void set(eng::Engine& engine, bool on) {
    engine.prefs().setInt(StoredKeys::SoundOff, on ? 0 : 1);
    // Apply reads the stored value back, so the write must come first.
    apply(engine);
}

void apply(eng::Engine& engine) {
    const bool sound = on(engine);
    StaticVariables::soundsEnabled = sound;
    if (auto* audio = engine.system<eng::AudioSystem>()) audio->setMasterVolume(sound ? 1.0f : 0.0f);
}

}  // namespace game::SoundSetting
