// soundgen <output folder>: writes every game sound there at 44.1 kHz mono, the music and long
// loops as Ogg Vorbis and the short effects as WAVE.
// soundgen --samples <folder>: writes each sound's samples as made, before any encoding, as
// <name>.f32 (32-bit little-endian floats). The encoder is the system's libvorbis, whose output
// differs between architectures; these files show that what it is given does not.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "Dsp.h"
#include "OggFile.h"
#include "Sounds.h"
#include "WavFile.h"
#include "tools/common/FileWrite.h"

namespace {
// Vorbis quality 0.4 (about 110 kbit/s for stereo, less for our mono): the loops keep their
// character, the files a tenth of their WAVE size.
constexpr float kOggQuality = 0.4f;

bool writeSamples(const std::string& path, const std::vector<float>& samples) {
    std::string bytes;
    bytes.reserve(samples.size() * 4);
    for (float f : samples) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        for (int i = 0; i < 4; ++i) bytes += static_cast<char>((bits >> (8 * i)) & 0xff);
    }
    return tools::writeFileReplacing(path, bytes);
}
}  // namespace

int main(int argc, char** argv) {
    const bool rawSamples = argc == 3 && std::string(argv[1]) == "--samples";
    if (argc != 2 && !rawSamples) {
        std::fprintf(stderr, "usage: soundgen [--samples] <output folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[argc - 1];
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    int failed = 0;
    for (const auto& sound : soundgen::allSounds()) {
        const std::string path = (folder / (sound.name + (rawSamples ? ".f32" : sound.extension()))).string();
        const std::vector<float> samples = sound.make();
        const bool written = rawSamples        ? writeSamples(path, samples)
                             : sound.compressed ? soundgen::writeOgg(path, samples, soundgen::kRate, kOggQuality)
                                                : soundgen::writeWav(path, samples, soundgen::kRate);
        if (!written) {
            std::fprintf(stderr, "soundgen: cannot write %s\n", path.c_str());
            ++failed;
        }
    }
    return failed ? 1 : 0;
}
