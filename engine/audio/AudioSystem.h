#pragma once
// The audio system: owns the sound device, the clips' loader, and every source and listener of the
// engine. Each frame it moves the sources' play positions on in real time and hands positions and
// settings to the device.
//
// With no sound device everything still works except that nothing is heard.

#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"

namespace eng {

class AudioListener;
class AudioSource;
class OpenAlDevice;

struct AudioOptions {
    // Render into memory on demand (tests) instead of to the sound card.
    bool loopback = false;
    int loopbackRate = 44100;  // Hz, 8000..192000, loopback only
    // A source started while its clip is still decoding (a long stream, just loaded) waits for the
    // decode, so that what is heard is the same on every run (headless). false: it starts silent
    // and joins in at its play position once the samples are there, and the frame goes on.
    bool waitForDecodes = true;
};

class AudioSystem : public EngineSystem {
public:
    using Options = AudioOptions;

    // Adds the system to the engine on the first call (later calls return it and ignore options)
    // and installs the loader for clips (.wav, .ogg).
    static AudioSystem& install(Engine& engine, const Options& options = {});
    explicit AudioSystem(const Options& options);
    ~AudioSystem() override;

    // A sound device is open (false: silent, but play state still runs).
    bool live() const;

    // Overall gain under the listener, 0..1.
    float masterVolume() const { return masterVolume_; }
    void setMasterVolume(float v);

    // Holds every sound (the window lost focus) without changing what is playing; false lets
    // them go on. Sounds also hold while the engine's time is held (a full-screen ad is up).
    void setPaused(bool paused);
    bool paused() const { return paused_; }

    // Every source of the scene that is enabled on an active object.
    void stopAll(const Scene& scene);
    // From the beginning, one-shot sounds included.
    void playAll(const Scene& scene);
    void pauseAll(const Scene& scene);
    void unpauseAll(const Scene& scene);

    AudioListener* activeListener() const;
    const std::vector<AudioSource*>& sources() const { return sources_; }

    // Loopback devices only: mixes the next frames of sound (interleaved left, right). False
    // otherwise.
    bool render(float* interleavedStereo, int frames);

    void frameStart(Engine& engine) override;
    void render(Engine& engine) override;
    void frameEnd(Engine& engine) override;

private:
    friend class AudioSource;
    friend class AudioListener;
    void addSource(AudioSource& s);
    void removeSource(AudioSource& s);
    void addListener(AudioListener& l);
    void removeListener(AudioListener& l);
    void listenerChanged(AudioListener& l, bool enabled);
    void pushListener();
    void applyHold();
    OpenAlDevice& device() { return *device_; }

    std::unique_ptr<OpenAlDevice> device_;
    std::vector<AudioSource*> sources_;
    std::vector<AudioListener*> listeners_;
    unsigned long long listenerOrder_ = 0;
    float masterVolume_ = 1;
    bool timeHeld_ = false;    // the engine's time was held at the last frame start
    bool deviceHeld_ = false;  // the device is paused
    bool paused_ = false;
};

}  // namespace eng
