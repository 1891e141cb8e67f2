#pragma once
// The water's shipped scene files name sound clips (the emitters' splashes): an engine without the
// audio system still needs to read them, without opening a sound device.

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"

namespace water::test {

inline void readyForSceneContent(eng::Engine& engine) {
    engine.assets().setLoader<eng::AudioClip>(
        [](const std::string& path, std::string& error) { return eng::AudioClip::loadFile(path, error); });
}

}  // namespace water::test
