/*
 * Plays clips through OpenAL, with one AL source per voice and one AL buffer per clip, shared by
 * the voices that play it. A voice is created, given a clip, given its settings and then played; a
 * clip still decoding may be parked in decoding_ until bindDecoded attaches it. A device-wide
 * pause keeps the voices to restart in held_, which the single-voice calls keep up to date
 * meanwhile. Without a context the calls do nothing, and voice 0 stands for no voice.
 */
#include "engine/audio/backend/OpenAlDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace eng {

namespace {
ALCdevice* dev(void* p) { return static_cast<ALCdevice*>(p); }
ALCcontext* ctx(void* p) { return static_cast<ALCcontext*>(p); }

// Engine space is left handed with z forward; OpenAL's is right handed with -z forward.
void toAl(const Vec3& v, ALfloat out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}
}  // namespace

OpenAlDevice::OpenAlDevice(const Options& options) : loopback_(options.loopback), waitForDecodes_(options.waitForDecodes) {
    if (options.loopback) {
        // Loopback is an extension, so its functions are looked up at run time. If either is
        // absent device_ stays null and the code below falls back to silence.
        auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        renderFn_ = reinterpret_cast<void*>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        if (open && renderFn_) device_ = open(nullptr);
        if (device_) {
            // Plain stereo panning (no head-related filters) so that what comes out is predictable.
            const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                    ALC_FREQUENCY, options.loopbackRate, ALC_HRTF_SOFT, ALC_FALSE, 0};
            context_ = alcCreateContext(dev(device_), attrs);
        }
    } else {
        device_ = alcOpenDevice(nullptr);
        if (device_) context_ = alcCreateContext(dev(device_), nullptr);
    }
    // Covers both a device that did not open and one that gave no context. The device is closed
    // here because the destructor returns early without a context.
    if (!context_) {
        if (device_) alcCloseDevice(dev(device_));
        device_ = nullptr;
        logWarning(options.loopback ? "audio: the loopback device could not be opened; sounds are silent"
                                    : "audio: no sound device could be opened; sounds are silent");
        return;
    }
    makeCurrent();
    // Gain is minDistance divided by distance, with the distance kept between minDistance and
    // maxDistance. With 1 and 500, a sound at distance 4 plays at 0.25, one at 0.5 at full gain,
    // and one beyond 500 stays at 0.002.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
}

OpenAlDevice::~OpenAlDevice() {
    if (!context_) return;
    makeCurrent();
    // Sources go before buffers, because OpenAL refuses to delete a buffer that a source still
    // uses.
    for (auto& [voice, serial] : voiceClip_) {
        ALuint s = voice;
        alSourceStop(s);
        alDeleteSources(1, &s);
    }
    for (auto& [serial, b] : buffers_) {
        ALuint id = b.id;
        alDeleteBuffers(1, &id);
    }
    // A context must not be current when it is destroyed. Another device that is still alive makes
    // its own current again on its next call.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(ctx(context_));
    alcCloseDevice(dev(device_));
}

void OpenAlDevice::makeCurrent() const {
    // Several engines (tests) may each hold a device; calls go to whichever context is current.
    if (alcGetCurrentContext() != ctx(context_)) alcMakeContextCurrent(ctx(context_));
}

unsigned OpenAlDevice::createVoice() {
    if (!context_) return 0;
    makeCurrent();
    // Clears an older error, so that the check below speaks only for alGenSources.
    alGetError();
    ALuint s = 0;
    alGenSources(1, &s);
    if (alGetError() != AL_NO_ERROR || s == 0) {
        logWarning("audio: out of sound voices; a source stays silent");
        return 0;
    }
    // Each live voice has an entry here, with serial 0 while no buffer is attached. The
    // device-wide pause and the destructor find the voices through this map.
    voiceClip_[s] = 0;
    if (paused_) alSourcePause(s);
    return s;
}

void OpenAlDevice::destroyVoice(unsigned voice) {
    if (!context_ || !voice) return;
    makeCurrent();
    ALuint s = voice;
    alSourceStop(s);
    alSourcei(s, AL_BUFFER, 0);
    alDeleteSources(1, &s);
    voiceClip_.erase(voice);
    // A parked clip must go with its voice, or bindDecoded would later attach it to a deleted
    // source.
    decoding_.erase(voice);
    std::erase(held_, voice);
}

void OpenAlDevice::hold(unsigned voice) {
    // A voice is listed once, since a second alSourcePlay on release would start it again from the
    // beginning.
    if (std::find(held_.begin(), held_.end(), voice) == held_.end()) held_.push_back(voice);
}

void OpenAlDevice::apply(unsigned voice, const VoiceParams& p) {
    if (!context_ || !voice) return;
    makeCurrent();
    ALuint s = voice;
    alSourcef(s, AL_GAIN, p.gain < 0 ? 0 : p.gain);
    alSourcef(s, AL_PITCH, p.pitch > 0.01f ? p.pitch : 0.01f);
    alSourcei(s, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
    if (p.spatial) {
        ALfloat pos[3];
        toAl(p.position, pos);
        alSourcei(s, AL_SOURCE_RELATIVE, AL_FALSE);
        alSourcefv(s, AL_POSITION, pos);
        // The limits keep the distances valid for the fall-off: a minDistance of 0 becomes 0.001,
        // and a maxDistance of 2 with a minDistance of 5 becomes 5, which leaves full gain
        // everywhere.
        alSourcef(s, AL_REFERENCE_DISTANCE, p.minDistance > 0.001f ? p.minDistance : 0.001f);
        alSourcef(s, AL_MAX_DISTANCE, p.maxDistance > p.minDistance ? p.maxDistance : p.minDistance);
        alSourcef(s, AL_ROLLOFF_FACTOR, 1.0f);
    } else {
        const ALfloat zero[3] = {0, 0, 0};
        // A flat sound sits at the listener's own position, and with a roll-off of 0 distance has
        // no effect on it.
        alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcefv(s, AL_POSITION, zero);
        alSourcef(s, AL_ROLLOFF_FACTOR, 0.0f);
    }
}

unsigned OpenAlDevice::bufferFor(const std::shared_ptr<AudioClip>& clip) {
    // Keyed by serial rather than by address, as a new clip may get the address of one already
    // freed.
    auto it = buffers_.find(clip->serial());
    if (it != buffers_.end()) return it->second.id;
    alGetError();
    ALuint id = 0;
    alGenBuffers(1, &id);
    // Waits here if the clip is still decoding; setClip avoids this call for such clips when
    // waitForDecodes_ is false.
    const auto& samples = clip->samples();
    // The size is in bytes: 100 stereo frames are 200 samples, or 400 bytes. OpenAL copies the
    // data, so the buffer does not depend on the vector afterwards.
    alBufferData(id, clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, samples.data(),
                 static_cast<ALsizei>(samples.size() * sizeof(std::int16_t)), clip->sampleRate());
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &id);
        logWarning("audio: a clip could not be handed to the sound device; it stays silent");
        return 0;
    }
    buffers_[clip->serial()] = Buffer{id, clip};
    return id;
}

void OpenAlDevice::setClip(unsigned voice, const std::shared_ptr<AudioClip>& clip) {
    if (!context_ || !voice) return;
    makeCurrent();
    ALuint s = voice;
    // OpenAL does not let the buffer of a playing or paused source be changed, so the voice stops
    // first.
    alSourceStop(s);
    decoding_.erase(voice);
    // Parks the clip only if its samples are neither decoded nor already in a buffer. The voice
    // has no buffer until then, and a newer setClip replaces the parked clip.
    if (clip && clip->frameCount() > 0 && !waitForDecodes_ && !clip->ready() && !buffers_.count(clip->serial())) {
        alSourcei(s, AL_BUFFER, 0);
        voiceClip_[voice] = 0;
        decoding_[voice] = clip;
        return;
    }
    unsigned id = clip && clip->frameCount() > 0 ? bufferFor(clip) : 0;
    alSourcei(s, AL_BUFFER, static_cast<ALint>(id));
    voiceClip_[voice] = id ? clip->serial() : 0;
}

std::vector<unsigned> OpenAlDevice::bindDecoded() {
    std::vector<unsigned> bound;
    if (decoding_.empty()) return bound;
    for (auto it = decoding_.begin(); it != decoding_.end();) {
        if (!it->second->ready()) {
            ++it;
            continue;
        }
        const std::shared_ptr<AudioClip> clip = std::move(it->second);
        const unsigned voice = it->first;
        // The entry is erased before setClip, which erases the same key itself and would leave the
        // iterator invalid. The clip was moved out first, so it stays alive for the call.
        it = decoding_.erase(it);
        setClip(voice, clip);
        bound.push_back(voice);
    }
    // The same voices in the same order on every run.
    std::sort(bound.begin(), bound.end());
    return bound;
}

void OpenAlDevice::play(unsigned voice, float offsetSeconds) {
    if (!context_ || !voice) return;
    makeCurrent();
    ALuint s = voice;
    alSourceStop(s);
    // Rewinding puts the source back to its initial state, where an offset set before alSourcePlay
    // becomes the starting point.
    alSourceRewind(s);
    if (offsetSeconds > 0) alSourcef(s, AL_SEC_OFFSET, offsetSeconds);
    alSourcePlay(s);
    // During a device-wide pause the voice is started and paused at once, so it waits at its
    // offset and is heard when the pause ends.
    if (paused_) {
        alSourcePause(s);
        hold(voice);
    }
}

void OpenAlDevice::pause(unsigned voice) {
    if (!context_ || !voice) return;
    makeCurrent();
    alSourcePause(voice);
    // A voice paused on its own during a device-wide pause must stay paused when that ends.
    std::erase(held_, voice);
}

void OpenAlDevice::resume(unsigned voice) {
    if (!context_ || !voice) return;
    // Only noted for now; the end of the device-wide pause starts it.
    if (paused_) {
        hold(voice);
        return;
    }
    makeCurrent();
    ALint state = 0;
    alGetSourcei(voice, AL_SOURCE_STATE, &state);
    // alSourcePlay on a playing source would restart it from the beginning, and on a stopped one
    // would play it again, so only a paused source goes on.
    if (state == AL_PAUSED) alSourcePlay(voice);
}

void OpenAlDevice::stop(unsigned voice) {
    if (!context_ || !voice) return;
    makeCurrent();
    alSourceStop(voice);
    std::erase(held_, voice);
}

void OpenAlDevice::setListener(const Vec3& position, const Vec3& forward, const Vec3& up, float gain) {
    if (!context_) return;
    makeCurrent();
    ALfloat pos[3], orient[6];
    toAl(position, pos);
    // Orientation is six numbers, forward then up. Facing (0, 0, 1) in the engine becomes (0, 0,
    // -1), straight ahead in OpenAL.
    toAl(forward, orient);
    toAl(up, orient + 3);
    alListenerfv(AL_POSITION, pos);
    alListenerfv(AL_ORIENTATION, orient);
    alListenerf(AL_GAIN, gain < 0 ? 0 : gain);
}

void OpenAlDevice::setPaused(bool paused) {
    if (paused_ == paused) return;
    // Recorded even without a context, so that a repeated call returns early in either case.
    paused_ = paused;
    if (!context_) return;
    makeCurrent();
    // Only voices that were playing are held, so only those go on again.
    if (paused) {
        held_.clear();
        for (auto& [voice, serial] : voiceClip_) {
            ALint state = 0;
            alGetSourcei(voice, AL_SOURCE_STATE, &state);
            if (state == AL_PLAYING) {
                alSourcePause(voice);
                held_.push_back(voice);
            }
        }
    } else {
        for (unsigned v : held_)
            if (voiceClip_.count(v)) alSourcePlay(v);
        held_.clear();
    }
}

bool OpenAlDevice::render(float* interleavedStereo, int frames) {
    if (!context_ || !loopback_ || frames <= 0) return false;
    makeCurrent();
    // Writes two floats per frame, so the caller's array needs room for 2 * frames values: 441
    // frames take 882 floats and last 10 ms at 44100 Hz.
    reinterpret_cast<LPALCRENDERSAMPLESSOFT>(renderFn_)(dev(device_), interleavedStereo, frames);
    return true;
}

void OpenAlDevice::collectBuffers() {
    if (!context_) return;
    makeCurrent();
    for (auto it = buffers_.begin(); it != buffers_.end();) {
        // The cache does not keep clips alive. A source holds its clip while its voice uses the
        // buffer, so an expired clip means no source still has it set.
        if (it->second.clip.expired()) {
            ALuint id = it->second.id;
            alDeleteBuffers(1, &id);
            it = buffers_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace eng
