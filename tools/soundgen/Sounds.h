#pragma once
// The game's sounds, each a recipe over the signal helpers. Every recipe is seeded, so a build
// always produces the same files.

#include <string>
#include <vector>

namespace soundgen {

struct Sound {
    std::string name;  // file name without its extension
    std::vector<float> (*make)();
    bool compressed = false;  // music and long loops ship as Ogg Vorbis, short effects as WAVE
    const char* extension() const { return compressed ? ".ogg" : ".wav"; }
};

const std::vector<Sound>& allSounds();

}  // namespace soundgen
