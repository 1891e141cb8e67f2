/*
 * Keeps a source's play state and position on the engine side and mirrors them to a device voice.
 * Playing, pausing and stopping change state_ first and then tell the device, so the state runs on
 * even when voice_ is 0. The audio system drives the rest: it moves the position on, pushes
 * settings while the source plays, and reports samples that arrive late.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/backend/OpenAlDevice.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace eng {

void AudioSource::onAttached() {
    system_ = &AudioSystem::install(engine());
    system_->addSource(*this);
}

void AudioSource::onDetached() {
    if (!system_) return;
    system_->device().destroyVoice(voice_);
    voice_ = 0;
    system_->removeSource(*this);
    system_ = nullptr;
}

void AudioSource::setClip(const std::shared_ptr<AudioClip>& clip) {
    if (clip == clip_) return;
    stop();
    clip_ = clip;
    playhead_ = 0;
    // The device stops the voice here too, which cuts off the tail of a sound whose state has
    // already run out.
    if (system_ && voice_) system_->device().setClip(voice_, clip_);
}

void AudioSource::onEnabled() {
    if (playOnAwake && clip_) play();
}

void AudioSource::onDisabled() { stop(); }

void AudioSource::pushParams() {
    if (!system_ || !voice_) return;
    OpenAlDevice::VoiceParams p;
    p.gain = std::clamp(volume, 0.0f, 1.0f);
    p.pitch = std::clamp(pitch, 0.01f, 4.0f);
    p.loop = loop;
    p.spatial = placed();
    p.position = transform().position();
    p.minDistance = minDistance;
    p.maxDistance = maxDistance;
    system_->device().apply(voice_, p);
}

void AudioSource::play() {
    if (!clip_ || !system_ || !isActiveAndEnabled()) return;
    state_ = State::Playing;
    playhead_ = 0;
    OpenAlDevice& dev = system_->device();
    // The voice is made on the first play, so a source that never plays takes none; while voice_
    // is 0 each play tries again.
    if (!voice_ && dev.live()) {
        voice_ = dev.createVoice();
        dev.setClip(voice_, clip_);
    }
    pushParams();
    dev.play(voice_, 0);
}

void AudioSource::clipDecoded() {
    if (state_ == State::Stopped || !system_) return;
    // The play state ran on while the samples were on their way: the sound joins in there.
    OpenAlDevice& dev = system_->device();
    pushParams();
    dev.play(voice_, playhead_);
    // A paused source is started at its position and paused there at once, so that unpause finds a
    // paused voice to resume.
    if (state_ == State::Paused) dev.pause(voice_);
}

void AudioSource::stop() {
    if (state_ == State::Stopped) return;
    state_ = State::Stopped;
    playhead_ = 0;
    if (system_) system_->device().stop(voice_);
}

void AudioSource::pause() {
    if (state_ != State::Playing) return;
    state_ = State::Paused;
    if (system_) system_->device().pause(voice_);
}

void AudioSource::unpause() {
    if (state_ != State::Paused) return;
    state_ = State::Playing;
    if (system_) system_->device().resume(voice_);
}

void AudioSource::advance(float dt) {
    if (state_ != State::Playing || !clip_) return;
    const float length = clip_->length();
    // The same limits as in pushParams keep this count in step with the voice: dt 0.5 at pitch 2
    // moves 1 second into the clip.
    playhead_ += dt * std::clamp(pitch, 0.01f, 4.0f);
    if (playhead_ < length) return;
    if (loop && length > 0) {
        // Keeps the overshoot: with length 2, a position of 2.25 becomes 0.25. An empty clip
        // cannot wrap and ends in the other branch.
        playhead_ = std::fmod(playhead_, length);
    } else {
        // The device plays out its own last samples; here the sound is over.
        state_ = State::Stopped;
        playhead_ = 0;
    }
}

}  // namespace eng
