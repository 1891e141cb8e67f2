/*
 * Decodes WAVE and Ogg Vorbis bytes into interleaved 16-bit samples of one or two channels.
 * loadFile reads a file and decode picks the decoder by its first four bytes. A WAVE file or a
 * short Ogg stream is decoded at once; a long Ogg stream is normally only checked, and its clip
 * holds a future that a worker fills. ready polls that future, and the first call of samples waits
 * for it and moves the result into the clip. Length and format are known from the start in either
 * case.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include <vorbis/vorbisfile.h>

#include "engine/core/Log.h"
#include "engine/core/WholeFile.h"

namespace eng {

namespace {

// The count starts at 1, so no clip gets serial 0, and the atomic keeps serials distinct if clips
// are built on several threads.
std::uint64_t nextSerial() {
    static std::atomic<std::uint64_t> n{0};
    return ++n;
}

// Built from single bytes, so neither alignment nor the machine's byte order matters: 44 AC 00 00
// in hex reads as 44100.
std::uint32_t readU32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t readU16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

std::int16_t toS16(float v) {
    // Clamping first keeps the result in range: 1.5 becomes 32767, -1 becomes -32767 and 0.5
    // becomes 16384.
    v = std::clamp(v, -1.0f, 1.0f);
    return static_cast<std::int16_t>(std::lround(v * 32767.0f));
}

// More than two channels are folded down to mono: the engine only pans mono and plays stereo as is.
void foldChannels(std::vector<std::int16_t>& samples, int& channels) {
    if (channels <= 2) return;
    const std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
    std::vector<std::int16_t> mono(frames);
    for (std::size_t f = 0; f < frames; ++f) {
        int sum = 0;
        for (int c = 0; c < channels; ++c) sum += samples[f * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
        mono[f] = static_cast<std::int16_t>(sum / channels);
    }
    samples = std::move(mono);
    channels = 1;
}

std::shared_ptr<AudioClip> decodeWav(const std::vector<std::uint8_t>& b, const std::string& name, std::string& error) {
    if (b.size() < 12 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
        error = "'" + name + "' is not a WAVE file";
        return nullptr;
    }
    int format = 0, channels = 0, rate = 0, bits = 0;
    const std::uint8_t* data = nullptr;
    std::size_t dataSize = 0;
    std::size_t pos = 12;
    // Walks the chunks in whatever order they come, skipping unknown ones. Each pass moves at
    // least the eight header bytes on, so a chunk of size 0 cannot stall the loop.
    while (pos + 8 <= b.size()) {
        const std::uint8_t* chunk = b.data() + pos;
        std::size_t size = readU32(chunk + 4);
        std::size_t body = pos + 8;
        std::size_t avail = b.size() - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16 && avail >= 16) {
            format = readU16(chunk + 8);
            channels = readU16(chunk + 10);
            rate = static_cast<int>(readU32(chunk + 12));
            bits = readU16(chunk + 22);
            // WAVE_FORMAT_EXTENSIBLE keeps the real format in the first two bytes of its GUID.
            if (format == 0xFFFE && size >= 40 && avail >= 40) format = readU16(chunk + 32);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = b.data() + body;
            dataSize = std::min(size, avail);  // a truncated file keeps what it has
        }
        // Chunks are padded to an even size: one of 5 bytes takes up 6.
        pos = body + size + (size & 1);
    }
    if (!data || channels < 1 || channels > 8 || rate < 1000 || rate > 384000) {
        error = "'" + name + "' has no usable format or data chunk";
        return nullptr;
    }
    const bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    const bool flt = format == 3 && bits == 32;
    if (!pcm && !flt) {
        error = "'" + name + "' uses an unsupported sample format (" + std::to_string(format) + ", " +
                std::to_string(bits) + " bit)";
        return nullptr;
    }
    const std::size_t bytesPer = static_cast<std::size_t>(bits / 8);
    // Dividing and multiplying back drops a partial last frame: 1003 bytes of 16-bit stereo make
    // 501 samples, then 250 frames, so 500 samples.
    const std::size_t count = dataSize / bytesPer / static_cast<std::size_t>(channels) * static_cast<std::size_t>(channels);
    std::vector<std::int16_t> out(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* s = data + i * bytesPer;
        if (flt) {
            float f;
            std::memcpy(&f, s, 4);
            // NaN and infinity become silence, since lround has no defined result for NaN.
            out[i] = toS16(std::isfinite(f) ? f : 0.0f);
        } else if (bits == 8) {
            // Eight-bit WAVE samples are unsigned around 128, so 0 maps to -32768, 128 to 0 and
            // 255 to 32512.
            out[i] = static_cast<std::int16_t>((int(s[0]) - 128) << 8);
        } else if (bits == 16) {
            out[i] = static_cast<std::int16_t>(readU16(s));
        } else {
            // 24 and 32 bit: keep the top sixteen bits.
            out[i] = static_cast<std::int16_t>(readU16(s + bytesPer - 2));
        }
    }
    foldChannels(out, channels);
    return std::make_shared<AudioClip>(std::move(out), channels, rate);
}

// libvorbisfile reads from these callbacks over the bytes in memory.
struct OggMemory {
    // Not owned: the vector must outlive every OggVorbis_File reading through it.
    const std::vector<std::uint8_t>* bytes;
    std::size_t pos = 0;
};

std::size_t oggRead(void* out, std::size_t size, std::size_t count, void* source) {
    auto* m = static_cast<OggMemory*>(source);
    if (size == 0) return 0;
    const std::size_t left = m->bytes->size() - m->pos;
    // Like fread, this counts whole items, and 0 tells the library that the data has ended. The
    // subtraction above cannot wrap because oggSeek keeps pos within the bytes.
    const std::size_t n = std::min(count, left / size);
    std::memcpy(out, m->bytes->data() + m->pos, n * size);
    m->pos += n * size;
    return n;
}

int oggSeek(void* source, ogg_int64_t offset, int whence) {
    auto* m = static_cast<OggMemory*>(source);
    const auto size = static_cast<ogg_int64_t>(m->bytes->size());
    ogg_int64_t to = whence == SEEK_SET ? offset : whence == SEEK_CUR ? static_cast<ogg_int64_t>(m->pos) + offset : size + offset;
    // The very end is a valid target, as the library seeks there to work out the stream's length.
    if (to < 0 || to > size) return -1;
    m->pos = static_cast<std::size_t>(to);
    return 0;
}

long oggTell(void* source) { return static_cast<long>(static_cast<OggMemory*>(source)->pos); }

// A clip longer than this is refused rather than decoded into memory: the game's longest loop is a
// minute, and a damaged length field must not ask for gigabytes.
constexpr ogg_int64_t kMaxOggFrames = 48000LL * 60 * 20;

// Decodes every sample of a stream already checked by decodeOgg. A stream that ends early (damage
// past repair) is padded with silence to the length its last page gave, and says so.
AudioClip::Decoded readOgg(const std::vector<std::uint8_t>& b, std::size_t frames, int channels) {
    AudioClip::Decoded d;
    OggMemory source{&b};
    OggVorbis_File vf;
    const ov_callbacks callbacks{oggRead, oggSeek, nullptr, oggTell};
    if (ov_open_callbacks(&source, &vf, nullptr, 0, callbacks) != 0) {
        // The clip may already have been promised this many frames, so a failed open still returns
        // full-length silence, in the channel count that foldChannels would leave.
        d.samples.assign(frames * static_cast<std::size_t>(channels <= 2 ? channels : 1), 0);
        d.damaged = true;
        return d;
    }
    std::vector<std::int16_t> out(frames * static_cast<std::size_t>(channels));
    std::size_t got = 0;  // samples
    int section = 0;
    while (got < out.size()) {
        // Little-endian signed 16-bit, which is what int16_t holds on every platform we build for.
        const long n = ov_read(&vf, reinterpret_cast<char*>(out.data() + got),
                               static_cast<int>(std::min<std::size_t>((out.size() - got) * 2, 1 << 16)), 0, 2, 1, &section);
        if (n == OV_HOLE) continue;  // a gap in the data: go on with what follows
        if (n <= 0) break;           // the end, or damage past repair
        // ov_read returns bytes, often fewer than asked for, hence the loop and the halving.
        got += static_cast<std::size_t>(n) / 2;
    }
    ov_clear(&vf);
    d.damaged = got < out.size();
    // Counted before folding, in samples of the source's channels; decodeOgg divides by those
    // channels to get frames.
    d.decoded = got;
    foldChannels(out, channels);
    d.samples = std::move(out);
    return d;
}

// Streams at least this long are decoded on a worker while the scene goes on loading (the music
// and the long loops, tens of milliseconds each); shorter ones at once.
constexpr double kDecodeAsideSeconds = 5.0;

// Opens the stream only to check it and learn its size; readOgg opens it afresh, possibly on
// another thread, so no decoder state is shared.
std::shared_ptr<AudioClip> decodeOgg(const std::vector<std::uint8_t>& b, const std::string& name, std::string& error) {
    OggMemory source{&b};
    OggVorbis_File vf;
    const ov_callbacks callbacks{oggRead, oggSeek, nullptr, oggTell};
    if (ov_open_callbacks(&source, &vf, nullptr, 0, callbacks) != 0) {
        error = "'" + name + "' is not a readable Ogg Vorbis file";
        return nullptr;
    }
    const vorbis_info* info = ov_info(&vf, -1);
    const ogg_int64_t total = ov_pcm_total(&vf, -1);
    const bool usable = info && info->channels >= 1 && info->channels <= 8 && info->rate >= 1000 &&
                        info->rate <= 384000 && total >= 0 && total <= kMaxOggFrames;
    // Copied out before ov_clear, which frees what info points to.
    const int channels = usable ? info->channels : 0;
    const int rate = usable ? static_cast<int>(info->rate) : 0;
    ov_clear(&vf);
    if (!usable) {
        error = "'" + name + "' has no usable Vorbis stream (channels, rate or length out of range)";
        return nullptr;
    }
    const auto frames = static_cast<std::size_t>(total);
    const int kept = channels <= 2 ? channels : 1;
    if (static_cast<double>(frames) >= kDecodeAsideSeconds * rate) {
        try {
            // The worker gets its own copy of the bytes, since b may be gone before it finishes.
            // The async policy matters too: a deferred future would never report ready to
            // AudioClip::ready.
            auto pending = std::async(std::launch::async, [bytes = b, frames, channels] { return readOgg(bytes, frames, channels); });
            return std::make_shared<AudioClip>(std::move(pending), frames, kept, rate, name);
        } catch (const std::system_error&) {
            // No thread to be had: decode here.
        }
    }
    AudioClip::Decoded d = readOgg(b, frames, channels);
    // Only this path can refuse a stream without sound; the worker's result comes after the clip
    // exists, so there it turns into silence and a warning.
    if (d.decoded == 0) {
        error = "'" + name + "' holds no sound";
        return nullptr;
    }
    // A short stream cut short keeps what it has.
    d.samples.resize(d.decoded / static_cast<std::size_t>(channels) * static_cast<std::size_t>(kept));
    return std::make_shared<AudioClip>(std::move(d.samples), kept, rate);
}

}  // namespace

AudioClip::AudioClip(std::vector<std::int16_t> samples, int channels, int sampleRate)
    : samples_(std::move(samples)),
      channels_(std::clamp(channels, 1, 2)),
      sampleRate_(std::clamp(sampleRate, 8000, 192000)),
      serial_(nextSerial()) {
    // Drops a partial last frame, so frames_ and samples_ agree: five stereo samples become four.
    samples_.resize(samples_.size() / static_cast<std::size_t>(channels_) * static_cast<std::size_t>(channels_));
    frames_ = samples_.size() / static_cast<std::size_t>(channels_);
}

AudioClip::AudioClip(std::future<Decoded> pending, std::size_t frames, int channels, int sampleRate, std::string name)
    : channels_(std::clamp(channels, 1, 2)),
      sampleRate_(std::clamp(sampleRate, 8000, 192000)),
      frames_(frames),
      serial_(nextSerial()),
      pending_(std::move(pending)),
      name_(std::move(name)) {}

const std::vector<std::int16_t>& AudioClip::samples() const {
    // get() leaves the future invalid, so this runs once and later calls return straight away. It
    // changes members without a lock, so calls must not overlap until the first has returned.
    if (pending_.valid()) {
        Decoded d = pending_.get();
        d.samples.resize(frames_ * static_cast<std::size_t>(channels_));
        samples_ = std::move(d.samples);
        if (d.damaged) logWarning("sound '" + name_ + "' is damaged part-way; the rest of it plays as silence");
    }
    return samples_;
}

bool AudioClip::ready() const {
    // Waiting zero seconds only polls; a clip decoded at once has no future and is ready from the
    // start.
    return !pending_.valid() || pending_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

float AudioClip::length() const { return static_cast<float>(frameCount()) / static_cast<float>(sampleRate_); }

std::shared_ptr<AudioClip> AudioClip::decode(const std::vector<std::uint8_t>& bytes, const std::string& name,
                                             std::string& error) {
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0) return decodeWav(bytes, name, error);
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) return decodeOgg(bytes, name, error);
    error = "'" + name + "' is neither a WAVE nor an Ogg Vorbis file";
    return nullptr;
}

std::shared_ptr<AudioClip> AudioClip::loadFile(const std::string& path, std::string& error) {
    std::vector<std::uint8_t> bytes;
    if (!WholeFile::read(path, bytes)) {
        error = "cannot open sound file '" + path + "'";
        return nullptr;
    }
    // The path doubles as the name shown in errors and warnings.
    return decode(bytes, path, error);
}

}  // namespace eng
