// soundgen <output folder>: writes every game sound there at 44.1 kHz mono, the music and long
// loops as Ogg Vorbis and the short effects as WAVE.

#include <cstdio>
#include <filesystem>

#include "Dsp.h"
#include "OggFile.h"
#include "Sounds.h"
#include "WavFile.h"

namespace {
// Vorbis quality 0.4 (about 110 kbit/s for stereo, less for our mono): the loops keep their
// character, the files a tenth of their WAVE size.
constexpr float kOggQuality = 0.4f;
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: soundgen <output folder>\n");
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(argv[1], ec);
    int failed = 0;
    for (const auto& sound : soundgen::allSounds()) {
        const std::string path = (std::filesystem::path(argv[1]) / (sound.name + sound.extension())).string();
        const std::vector<float> samples = sound.make();
        const bool written = sound.compressed ? soundgen::writeOgg(path, samples, soundgen::kRate, kOggQuality)
                                              : soundgen::writeWav(path, samples, soundgen::kRate);
        if (!written) {
            std::fprintf(stderr, "soundgen: cannot write %s\n", path.c_str());
            ++failed;
        }
    }
    return failed ? 1 : 0;
}
