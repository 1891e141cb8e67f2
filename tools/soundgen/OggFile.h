#pragma once
// Encodes mono sounds as Ogg Vorbis, for the music and the long loops: a tenth of the size of
// 16-bit WAVE at a quality where a loop still sounds like itself.

#include <string>
#include <vector>

namespace soundgen {

// samples are -1..1 (clipped beyond); quality is Vorbis VBR quality, -0.1..1. The stream's serial
// number comes from the name, so the same sound always gives the same bytes. Empty on failure.
std::string encodeOgg(const std::vector<float>& samples, int sampleRate, float quality, const std::string& name);
// The same written to a file (beside it, then renamed); false when it cannot be made.
bool writeOgg(const std::string& path, const std::vector<float>& samples, int sampleRate, float quality);

}  // namespace soundgen
