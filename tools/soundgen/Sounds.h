#pragma once
// The game's sounds, each a recipe over the signal helpers. Every recipe is seeded, so a build
// always produces the same files.

#include <string>
#include <vector>

namespace soundgen {

struct Sound {
    std::string name;  // file name without ".wav"
    std::vector<float> (*make)();
};

const std::vector<Sound>& allSounds();

}  // namespace soundgen
