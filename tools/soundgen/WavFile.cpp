/*
 * Builds a whole WAVE file in memory, header first and then the samples, and hands it to the file
 * writer in one piece. The integer helpers shift out the low byte first, so the result does not
 * depend on the machine's byte order.
 */
#include "WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "tools/common/FileWrite.h"

namespace soundgen {

namespace {
void u32(std::string& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((v >> shift) & 0xff));
}
void u16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}
}  // namespace

bool writeWav(const std::string& path, const std::vector<float>& samples, int sampleRate) {
    const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string out;
    out.reserve(44 + bytes);
    out += "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 44100 samples give 88200 data bytes and
    // 88236 here.
    u32(out, 36 + bytes);
    out += "WAVEfmt ";
    u32(out, 16);
    u16(out, 1);
    u16(out, 1);
    u32(out, static_cast<std::uint32_t>(sampleRate));
    u32(out, static_cast<std::uint32_t>(sampleRate * 2));
    u16(out, 2);
    u16(out, 16);
    out += "data";
    u32(out, bytes);
    for (float s : samples) {
        // Clamping first keeps the scaled value within -32767..32767, so the cast cannot wrap.
        const auto v = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        u16(out, static_cast<std::uint16_t>(v));
    }
    // Written beside the target and renamed, so a build stopped half-way leaves no torn file.
    return tools::writeFileReplacing(path, out);
}

}  // namespace soundgen
