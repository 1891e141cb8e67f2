/*
 * Joins sources and listeners to the sound device through the frame. The frame start settles
 * whether sound is held, binds clips that finished decoding and moves play positions on; the
 * render step sends the settings of playing sources and the listener; the frame end now and then
 * frees unused buffers. Sources and listeners are kept as plain pointers, which they add on attach
 * and remove on detach.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/backend/OpenAlDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace eng {

AudioSystem& AudioSystem::install(Engine& engine, const Options& options) {
    if (auto* s = engine.system<AudioSystem>()) return *s;
    // Reached only when the engine has no audio system yet, so the loader is set once and the
    // first caller's options decide the device.
    engine.assets().setLoader<AudioClip>([](const std::string& path, std::string& error) {
        return AudioClip::loadFile(path, error);
    });
    return *engine.addSystem(std::make_unique<AudioSystem>(options));
}

AudioSystem::AudioSystem(const Options& options) {
    OpenAlDevice::Options o;
    o.loopback = options.loopback;
    o.loopbackRate = std::clamp(options.loopbackRate, 8000, 192000);
    o.waitForDecodes = options.waitForDecodes;
    device_ = std::make_unique<OpenAlDevice>(o);
    pushListener();
}

AudioSystem::~AudioSystem() {
    // Components outliving the system (never in an engine, which drops objects first) forget it.
    for (AudioSource* s : sources_) s->system_ = nullptr;
    for (AudioListener* l : listeners_) l->system_ = nullptr;
}

bool AudioSystem::live() const { return device_->live(); }

void AudioSystem::setMasterVolume(float v) {
    masterVolume_ = std::clamp(v, 0.0f, 1.0f);
    pushListener();
}

void AudioSystem::setPaused(bool paused) {
    paused_ = paused;
    applyHold();
}

void AudioSystem::applyHold() {
    // Two separate reasons can hold the device, and it goes on only when both are gone: if the
    // engine's time is released while paused_ is still true, hold stays true and the device is not
    // touched.
    const bool hold = paused_ || timeHeld_;
    if (hold == deviceHeld_) return;
    deviceHeld_ = hold;
    device_->setPaused(hold);
}

namespace {
template <class F>
void eachInScene(const std::vector<AudioSource*>& sources, const Scene& scene, F&& f) {
    // A copy: playing a source may enable others that join the list.
    std::vector<AudioSource*> copy = sources;
    // The enabled test runs just before each call, so a source disabled by an earlier one in the
    // same pass is skipped.
    for (AudioSource* s : copy)
        if (&s->object().scene() == &scene && s->isActiveAndEnabled()) f(*s);
}
}  // namespace

void AudioSystem::stopAll(const Scene& scene) { eachInScene(sources_, scene, [](AudioSource& s) { s.stop(); }); }
void AudioSystem::playAll(const Scene& scene) { eachInScene(sources_, scene, [](AudioSource& s) { s.play(); }); }
void AudioSystem::pauseAll(const Scene& scene) { eachInScene(sources_, scene, [](AudioSource& s) { s.pause(); }); }
void AudioSystem::unpauseAll(const Scene& scene) { eachInScene(sources_, scene, [](AudioSource& s) { s.unpause(); }); }

AudioListener* AudioSystem::activeListener() const {
    AudioListener* best = nullptr;
    // The highest enabledOrder_ among the enabled listeners wins. When the newest is disabled, the
    // one enabled before it takes over without any stored history.
    for (AudioListener* l : listeners_)
        if (l->isActiveAndEnabled() && (!best || l->enabledOrder_ > best->enabledOrder_)) best = l;
    return best;
}

void AudioSystem::pushListener() {
    AudioListener* l = activeListener();
    if (!l) {
        // Silence comes from the zero gain alone; voices keep running, so sounds are heard at
        // their current position once a listener is enabled.
        device_->setListener({0, 0, 0}, {0, 0, 1}, {0, 1, 0}, 0.0f);
        return;
    }
    const Transform& t = l->transform();
    device_->setListener(t.position(), t.forward(), t.up(), masterVolume_);
}

bool AudioSystem::render(float* interleavedStereo, int frames) { return device_->render(interleavedStereo, frames); }

void AudioSystem::addSource(AudioSource& s) { sources_.push_back(&s); }
void AudioSystem::removeSource(AudioSource& s) { std::erase(sources_, &s); }
void AudioSystem::addListener(AudioListener& l) { listeners_.push_back(&l); }

void AudioSystem::removeListener(AudioListener& l) {
    std::erase(listeners_, &l);
    pushListener();
}

void AudioSystem::listenerChanged(AudioListener& l, bool enabled) {
    // Counting up before the assignment gives the first listener 1, and enabling one again moves
    // it ahead of all others.
    if (enabled) l.enabledOrder_ = ++listenerOrder_;
    pushListener();
}

void AudioSystem::frameStart(Engine& engine) {
    timeHeld_ = engine.time().held();
    applyHold();
    // Late clips are bound before the positions move on, so each joins at the position reached by
    // the previous frame. This also happens during a hold, when the device starts the voice
    // paused.
    for (unsigned voice : device_->bindDecoded())
        for (AudioSource* s : sources_)
            if (s->voice_ == voice) s->clipDecoded();
    // Positions stand still during a hold just as the device does, otherwise a held sound would
    // end here before it was heard to its end.
    if (paused_ || timeHeld_) return;
    const float dt = engine.time().unscaledFrameDuration();
    for (AudioSource* s : sources_) s->advance(dt);
}

void AudioSystem::render(Engine&) {
    // After the late moments, so that sounds follow where the objects ended up this frame.
    for (AudioSource* s : sources_)
        if (s->isPlaying()) s->pushParams();
    pushListener();
}

void AudioSystem::frameEnd(Engine& engine) {
    // Looking through all buffers on every 120th frame is enough, about every two seconds at 60
    // frames a second.
    if (engine.time().frameCount() % 120 == 0) device_->collectBuffers();
}

}  // namespace eng
