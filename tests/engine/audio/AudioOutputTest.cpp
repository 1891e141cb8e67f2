// What actually comes out of the mixer, rendered through the loopback device.

#include "AudioFixture.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace eng::test {
namespace {

TEST_F(LoopbackAudio, PlacedSourceIsLouderOnItsSide) {
    ASSERT_TRUE(audio->live());
    struct Row {
        Vec3 source;
        float listenerYaw;  // degrees; turning the listener moves the sound to the other ear
        bool rightLouder;
    } rows[] = {
        {{5, 0, 0}, 0, true},
        {{-5, 0, 0}, 0, false},
        {{5, 0, 0}, 180, false},
        {{0, 0, 5}, 90, false},  // facing +x, a source ahead of the old facing is on the left
        {{0, 0, -5}, 90, true},
    };
    AudioSource* s = addSource({0, 0, 0}, sineClip(440, 1), true);
    s->play();
    for (const Row& r : rows) {
        s->transform().setPosition(r.source);
        listenerObject->transform().setEulerAngles({0, r.listenerYaw, 0});
        Channels c = measure(0.1f);
        SCOPED_TRACE(testing::Message() << "source " << r.source.x << "," << r.source.z << " yaw " << r.listenerYaw);
        ASSERT_GT(c.left + c.right, 0.01);
        if (r.rightLouder)
            EXPECT_GT(c.right, 2 * c.left);
        else
            EXPECT_GT(c.left, 2 * c.right);
    }
}

TEST_F(LoopbackAudio, FlatSourceIgnoresPositionAndPlacedOneFallsOffWithDistance) {
    AudioSource* flat = addSource({50, 0, 0}, sineClip(440, 1), false);
    flat->play();
    Channels c = measure(0.1f);
    EXPECT_NEAR(c.left, c.right, 0.05 * c.left);
    flat->stop();

    AudioSource* placed = addSource({0, 0, 2}, sineClip(440, 1), true);
    placed->minDistance = 1;
    placed->play();
    const double near = measure(0.1f).left;
    placed->transform().setPosition({0, 0, 8});
    const double far = measure(0.1f).left;
    // Inverse-distance fall-off: four times the distance, a quarter of the amplitude.
    EXPECT_NEAR(far / near, 0.25, 0.03);
}

TEST_F(LoopbackAudio, PitchChangesTheRate) {
    AudioSource* s = addSource({0, 0, 0}, sineClip(441, 2), false);
    s->play();
    const int base = measure(0.5f).crossings;
    s->pitch = 2;
    const int doubled = measure(0.5f).crossings;
    EXPECT_NEAR(base, 220, 3);
    EXPECT_NEAR(doubled, 441, 4);
}

TEST_F(LoopbackAudio, SilentWithoutAnEnabledListener) {
    AudioSource* s = addSource({0, 0, 0}, sineClip(440, 1), false);
    s->play();
    ASSERT_GT(measure(0.05f).left, 0.05);

    listener->setEnabled(false);
    Channels off = measure(0.05f);
    EXPECT_LT(off.left + off.right, 1e-4);
    EXPECT_TRUE(s->isPlaying()) << "muting is the listener's business, the source keeps going";

    listener->setEnabled(true);
    EXPECT_GT(measure(0.05f).left, 0.05);

    listenerObject->setActive(false);
    EXPECT_LT(measure(0.05f).left, 1e-4);

    // A second listener takes over.
    engine.createObject("Other")->add<AudioListener>();
    EXPECT_GT(measure(0.05f).left, 0.05);
}

TEST_F(LoopbackAudio, StoppedPausedAndGloballyPausedSourcesAreSilent) {
    AudioSource* s = addSource({0, 0, 0}, sineClip(440, 1), false);
    s->play();
    ASSERT_GT(measure(0.05f).left, 0.05);
    s->pause();
    EXPECT_LT(measure(0.05f).left, 1e-4);
    s->unpause();
    EXPECT_GT(measure(0.05f).left, 0.05);
    audio->setPaused(true);
    EXPECT_LT(measure(0.05f).left, 1e-4);
    s->play();  // a restart while the game is held waits for the hold to end
    EXPECT_LT(measure(0.05f).left, 1e-4);
    audio->setPaused(false);
    EXPECT_GT(measure(0.05f).left, 0.05);
    s->stop();
    EXPECT_LT(measure(0.05f).left, 1e-4);
}

// The window's way: a long stream still decoding does not hold the frame up.
struct LoopbackAudioUnheld : LoopbackAudio {
    LoopbackAudioUnheld() : LoopbackAudio(false) {}
};

TEST_F(LoopbackAudioUnheld, StreamStillDecodingStartsSilentAndJoinsInAtItsPlayPosition) {
    // Four seconds: the first one silent, then a tone. Joining at the play position (past the
    // first second) is heard; starting from the top would not be.
    std::vector<std::int16_t> samples = sineClip(440, 4)->samples();
    std::fill(samples.begin(), samples.begin() + kRate, std::int16_t{0});
    std::promise<AudioClip::Decoded> decode;
    auto clip = std::make_shared<AudioClip>(decode.get_future(), samples.size(), 1, kRate, "music");
    std::atomic<bool> framesRan{false};
    // Should the frame wait for the decode after all, this ends the wait and the test fails.
    std::thread watchdog([&] {
        for (int i = 0; i < 500 && !framesRan; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!framesRan) decode.set_value({samples, samples.size(), false});
    });

    AudioSource* s = addSource({0, 0, 0}, clip, false);
    s->loop = false;
    s->play();
    for (int i = 0; i < 6; ++i) engine.frame(0.2f);
    const bool ranFirst = !clip->ready();
    framesRan = true;
    watchdog.join();
    ASSERT_TRUE(ranFirst) << "the frames waited for the decode";
    EXPECT_TRUE(s->isPlaying());
    EXPECT_LT(measure(0.05f).left, 1e-4);

    decode.set_value({samples, samples.size(), false});
    EXPECT_GT(measure(0.05f).left, 0.05);
    EXPECT_TRUE(s->isPlaying());
}

}  // namespace
}  // namespace eng::test
