#pragma once
// What the water's shipped scene files need besides the water's own types: the engine's particle
// and sound types, and clips loaded from their files (without opening a sound device).

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/Engine.h"
#include "engine/fx/FxTypes.h"

namespace water::test {

inline void readyForSceneContent(eng::Engine& engine) {
    eng::registerFxTypes();
    eng::registerAudioTypes();
    engine.assets().setLoader<eng::AudioClip>(
        [](const std::string& path, std::string& error) { return eng::AudioClip::loadFile(path, error); });
}

}  // namespace water::test
