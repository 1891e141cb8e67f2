// soundgen <output folder>: writes every game sound there as a 44.1 kHz mono WAVE file.

#include <cstdio>
#include <filesystem>

#include "Dsp.h"
#include "Sounds.h"
#include "WavFile.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: soundgen <output folder>\n");
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(argv[1], ec);
    int failed = 0;
    for (const auto& sound : soundgen::allSounds()) {
        const std::string path = (std::filesystem::path(argv[1]) / (sound.name + ".wav")).string();
        if (!soundgen::writeWav(path, sound.make(), soundgen::kRate)) {
            std::fprintf(stderr, "soundgen: cannot write %s\n", path.c_str());
            ++failed;
        }
    }
    return failed ? 1 : 0;
}
