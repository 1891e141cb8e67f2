#pragma once
// The OpenAL Soft edge of the audio layer. Everything above it speaks in engine coordinates (left
// handed, z forward); the conversion to OpenAL's right-handed space happens here only.
//
// A device that could not be opened stays "not live": every call is a silent no-op, so the game
// runs the same without a sound card.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Maths.h"

namespace eng {

class AudioClip;

class OpenAlDevice {
public:
    struct Options {
        // Render into memory on demand instead of to a sound card (tests, offline capture).
        bool loopback = false;
        int loopbackRate = 44100;  // Hz, loopback only
        // false: a clip still decoding is bound later, by bindDecoded(), instead of waited for.
        bool waitForDecodes = true;
    };

    explicit OpenAlDevice(const Options& options);
    ~OpenAlDevice();
    OpenAlDevice(const OpenAlDevice&) = delete;
    OpenAlDevice& operator=(const OpenAlDevice&) = delete;

    bool live() const { return context_ != nullptr; }
    bool loopback() const { return loopback_; }

    // A voice is one OpenAL source; 0 means none (not live, or out of sources).
    unsigned createVoice();
    void destroyVoice(unsigned voice);

    struct VoiceParams {
        float gain = 1;       // 0..1
        float pitch = 1;      // > 0
        bool loop = false;
        bool spatial = false;  // false: plays at the listener, unpanned
        Vec3 position{0, 0, 0};  // world, engine coordinates
        float minDistance = 1;   // world units; full volume inside it
        float maxDistance = 500;  // world units; no further fall-off beyond it
    };
    void apply(unsigned voice, const VoiceParams& p);
    // Binds the clip (or nothing) to the voice; stops it first. A clip still decoding leaves the
    // voice silent until bindDecoded() binds it, unless the device waits for decodes.
    void setClip(unsigned voice, const std::shared_ptr<AudioClip>& clip);
    // Binds the clips whose decode finished since; the voices they went to, stopped (the caller
    // starts them where their sources are).
    std::vector<unsigned> bindDecoded();
    void play(unsigned voice, float offsetSeconds);
    void pause(unsigned voice);
    void resume(unsigned voice);
    void stop(unsigned voice);

    void setListener(const Vec3& position, const Vec3& forward, const Vec3& up, float gain);
    // Holds every voice where it is (window out of focus) and lets them go on again.
    void setPaused(bool paused);

    // Interleaved stereo float frames; false unless this is a live loopback device.
    bool render(float* interleavedStereo, int frames);

    // Deletes the buffers of clips nothing holds any more.
    void collectBuffers();

private:
    unsigned bufferFor(const std::shared_ptr<AudioClip>& clip);
    void makeCurrent() const;
    void hold(unsigned voice);

    struct Buffer {
        unsigned id;
        std::weak_ptr<AudioClip> clip;
    };
    void* device_ = nullptr;   // ALCdevice*
    void* context_ = nullptr;  // ALCcontext*
    bool loopback_ = false;
    bool waitForDecodes_ = true;
    // Voices whose clip is still decoding.
    std::unordered_map<unsigned, std::shared_ptr<AudioClip>> decoding_;
    bool paused_ = false;
    void* renderFn_ = nullptr;  // alcRenderSamplesSOFT
    std::unordered_map<std::uint64_t, Buffer> buffers_;
    std::unordered_map<unsigned, std::uint64_t> voiceClip_;
    std::vector<unsigned> held_;  // voices to start again when the pause ends
};

}  // namespace eng
