/*
 * Gives tests a fixture whose sound is pulled by calls to render() instead of being played by a
 * device. A test adds a source with a sineClip() tone, starts it, and calls measure(), which runs
 * a frame, renders a stretch and reduces it to loudness per ear and a count of waves.
 */
#pragma once
// An engine with an audio system that mixes into memory, and helpers to make and measure tones.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

namespace eng::test {

// The peak of 12000 is about 0.37 of full scale, which leaves headroom. A whole number of waves,
// such as 440 Hz for 1 second, loops without a jump.
inline std::shared_ptr<AudioClip> sineClip(float hz, float seconds, int rate = 44100) {
    std::vector<std::int16_t> s(static_cast<size_t>(seconds * static_cast<float>(rate)));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<std::int16_t>(12000 * std::sin(2 * M_PI * hz * static_cast<double>(i) / rate));
    return std::make_shared<AudioClip>(std::move(s), 1, rate);
}

struct Channels {
    double left = 0, right = 0;  // root mean square
    int crossings = 0;           // upward zero crossings of the left channel
};

struct LoopbackAudio : ::testing::Test {
    static constexpr int kRate = 44100;
    explicit LoopbackAudio(bool waitForDecodes = true) {
        AudioSystem::Options o;
        o.loopback = true;
        o.loopbackRate = kRate;
        o.waitForDecodes = waitForDecodes;
        audio = &AudioSystem::install(engine, o);
        listenerObject = engine.createObject("Camera");
        listener = listenerObject->add<AudioListener>();
    }

    // Only sets the source up: playOnAwake is off, so the caller must call play(). Looping keeps
    // the tone going however long the test measures.
    AudioSource* addSource(const Vec3& at, std::shared_ptr<AudioClip> clip, bool placed) {
        SceneObject* o = engine.createObject("Speaker");
        o->transform().setPosition(at);
        auto* s = o->add<AudioSource>();
        s->playOnAwake = false;
        s->loop = true;
        s->spatialBlend = placed ? 1.0f : 0.0f;
        s->setClip(std::move(clip));
        return s;
    }

    // Mixes `seconds` of sound after a short settling time (gain changes ramp over a few ms).
    Channels measure(float seconds) {
        // The frame comes before rendering so that changes the test has just made to sources and
        // listener can reach the mixer. The 2048 frames rendered next, about 46 ms, are thrown
        // away.
        engine.frame(0.02f);
        std::vector<float> warm(2 * 2048);
        audio->render(warm.data(), 2048);
        // Must come to at least one frame, as the sums are divided by it; 0.05 seconds gives 2205.
        const int frames = static_cast<int>(seconds * kRate);
        std::vector<float> buf(2 * static_cast<size_t>(frames));
        EXPECT_TRUE(audio->render(buf.data(), frames));
        Channels c;
        for (int i = 0; i < frames; ++i) {
            c.left += buf[2 * i] * buf[2 * i];
            c.right += buf[2 * i + 1] * buf[2 * i + 1];
            // Samples alternate left and right, so the previous left one is two back. Silence
            // never goes below 0 and counts nothing; 441 Hz over half a second counts about 220.
            if (i > 0 && buf[2 * (i - 1)] < 0 && buf[2 * i] >= 0) ++c.crossings;
        }
        c.left = std::sqrt(c.left / frames);
        c.right = std::sqrt(c.right / frames);
        return c;
    }

    Engine engine;
    AudioSystem* audio = nullptr;
    SceneObject* listenerObject = nullptr;
    AudioListener* listener = nullptr;
};

}  // namespace eng::test
