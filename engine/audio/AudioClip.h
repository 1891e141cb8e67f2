#pragma once
// A sound clip: decoded 16-bit PCM samples kept in memory, mono or stereo. Clips come from WAV or
// Ogg Vorbis files through the asset library, or are made in code (tests, generated sounds).

#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class AudioClip {
public:
    // samples are interleaved by channel; channels 1 or 2; sampleRate in Hz (8000..192000).
    AudioClip(std::vector<std::int16_t> samples, int channels, int sampleRate);
    // What a decode made: the samples, how many came from the stream, and whether it ended early.
    struct Decoded {
        std::vector<std::int16_t> samples;
        std::size_t decoded = 0;
        bool damaged = false;
    };
    // A clip still being decoded elsewhere: its length, channels and rate are known now, and the
    // first call to samples() waits for the rest (named in a warning if the stream was damaged).
    AudioClip(std::future<Decoded> pending, std::size_t frames, int channels, int sampleRate, std::string name);

    const std::vector<std::int16_t>& samples() const;
    // The samples are there: samples() returns at once.
    bool ready() const;
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    // Frames = samples per channel.
    std::size_t frameCount() const { return frames_; }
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
    mutable std::vector<std::int16_t> samples_;
    int channels_;
    int sampleRate_;
    std::size_t frames_ = 0;
    std::uint64_t serial_;
    mutable std::future<Decoded> pending_;
    std::string name_;
};

}  // namespace eng
