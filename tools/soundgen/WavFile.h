#pragma once
// Writes 16-bit PCM mono WAVE files.

#include <string>
#include <vector>

namespace soundgen {

// samples are -1..1 (clipped beyond); false when the file cannot be written.
bool writeWav(const std::string& path, const std::vector<float>& samples, int sampleRate);

}  // namespace soundgen
