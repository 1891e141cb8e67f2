#pragma once
// A sound clip: decoded 16-bit PCM samples kept in memory, mono or stereo. Clips come from WAV or
// Ogg Vorbis files through the asset library, or are made in code (tests, generated sounds).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class AudioClip {
public:
    // samples are interleaved by channel; channels 1 or 2; sampleRate in Hz (8000..192000).
    AudioClip(std::vector<std::int16_t> samples, int channels, int sampleRate);

    const std::vector<std::int16_t>& samples() const { return samples_; }
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    // Frames = samples per channel.
    std::size_t frameCount() const { return channels_ > 0 ? samples_.size() / static_cast<std::size_t>(channels_) : 0; }
    // Seconds of sound at pitch 1.
    float length() const;
    // A number unique to this clip for the life of the process (keys the backend's buffers).
    std::uint64_t serial() const { return serial_; }

    // Reads a RIFF WAVE file (PCM 8, 16, 24 or 32 bit, or 32-bit float) or an Ogg Vorbis file,
    // chosen by content. Null with error set for a missing or bad file.
    static std::shared_ptr<AudioClip> loadFile(const std::string& path, std::string& error);
    // The same from bytes in memory; name is used in messages.
    static std::shared_ptr<AudioClip> decode(const std::vector<std::uint8_t>& bytes, const std::string& name,
                                             std::string& error);

private:
    std::vector<std::int16_t> samples_;
    int channels_;
    int sampleRate_;
    std::uint64_t serial_;
};

}  // namespace eng
