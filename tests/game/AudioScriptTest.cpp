/*
 * Puts the game's sound player on an object with generated tones for clips and checks its five
 * audio sources: their order, their settings and which of them play when. A case calls makePlayer
 * first, since player is null until then, and uses frames to move playback on. The gate
 * soundsEnabled is static and outlives a single player, so the fixture calls freshRun before and
 * after each case.
 */
#include <gtest/gtest.h>

#include "PlayRig.h"
#include "engine/audio/AudioSource.h"

namespace game::test {
namespace {

struct Sound : ::testing::Test {
    eng::Engine engine{headlessConfig()};
    AudioScript* player = nullptr;

    Sound() {
        freshRun();
        installGameSystems(engine);
    }
    ~Sound() override { freshRun(); }

    // Creates another camera on each call, so a loop has to destroy the previous one first.
    void makePlayer() {
        eng::SceneObject* camera = engine.createObject("Main Camera");
        camera->setActive(false);  // clips go in before the creation moment
        player = camera->add<AudioScript>();
        player->bgMusic = toneClip(5);
        player->buttonClick = toneClip(0.5f);
        player->horn = toneClip(1);
        player->Failed = toneClip(1);
        player->Complete = toneClip(1);
        camera->setActive(true);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(1.0f / 60);
    }
};

TEST_F(Sound, FiveSourcesInOrderOnlyTheMusicLoopingAndPlaying) {
    makePlayer();
    std::vector<eng::AudioSource*> sources = player->object().getAll<eng::AudioSource>();
    ASSERT_EQ(sources.size(), 5u);
    // The expected order of the components on the object; index 0 is the music, the one source
    // that loops, plays by itself and has half volume.
    const eng::AudioSource* want[] = {player->musicSource(), player->clickSource(), player->hornSource(),
                                      player->failSource(), player->completeSource()};
    const AudioScript& p = *player;
    const std::shared_ptr<eng::AudioClip> clips[] = {p.bgMusic, p.buttonClick, p.horn, p.Failed, p.Complete};
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(sources[i], want[i]);
        EXPECT_EQ(sources[i]->clip(), clips[i]);
        EXPECT_EQ(sources[i]->loop, i == 0);
        EXPECT_EQ(sources[i]->playOnAwake, i == 0);
        EXPECT_FLOAT_EQ(sources[i]->volume, i == 0 ? 0.5f : 1.0f);
        EXPECT_EQ(sources[i]->isPlaying(), i == 0);
    }
}

TEST_F(Sound, MusicSwitchesOnlyWithTheMatchingGateAndCode) {
    struct Row {
        bool sounds;
        int code;
        bool playingBefore;
        bool playingAfter;
        bool restarted;
    };
    const Row rows[] = {
        {true, -1, true, true, true},     // restart from the beginning
        {true, -2, true, true, false},    // -2 with sounds on leaves the music playing
        {false, -2, true, false, false},  // stop
        {false, -1, false, false, false}, // sounds off: -1 starts nothing
        {true, 0, true, true, false},     // any other code does nothing
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("sounds " + std::to_string(r.sounds) + ", code " + std::to_string(r.code));
        makePlayer();
        eng::AudioSource* music = player->musicSource();
        if (!r.playingBefore) music->stop();
        // Half a second moves playing music away from 0, so a restart, which reads 0, differs from
        // playing on, which reads the time noted next. The clip lasts 5 s and does not end
        // meanwhile.
        frames(30);
        const float before = music->time();
        // Set only after the player exists, so the music has started with sounds on and the gate
        // affects playMusic alone. No frame runs between here and the checks, which lets the times
        // be compared as equal.
        StaticVariables::soundsEnabled = r.sounds;
        player->playMusic(r.code);
        EXPECT_EQ(music->isPlaying(), r.playingAfter);
        if (r.playingAfter) {
            if (r.restarted)
                EXPECT_FLOAT_EQ(music->time(), 0);
            else
                EXPECT_FLOAT_EQ(music->time(), before);
        }
        // Reopened before the next row, whose player has to start its music by itself again.
        StaticVariables::soundsEnabled = true;
        engine.destroy(player->object());
        // Gives the engine a frame after the destroy before the next row adds a new camera of the
        // same name.
        frames(1);
    }
}

TEST_F(Sound, AQuickSecondClickRestartsTheClickAndLeavesTheMusic) {
    makePlayer();
    player->playButtonClickSound();
    // Twelve frames are 0.2 s of a click that lasts 0.5 s: past the 0.1 s asked for below and
    // still playing, so the second click really interrupts the first.
    frames(12);
    ASSERT_TRUE(player->clickSource()->isPlaying());
    ASSERT_GT(player->clickSource()->time(), 0.1f);
    const float music = player->musicSource()->time();
    player->playButtonClickSound();
    EXPECT_FLOAT_EQ(player->clickSource()->time(), 0);
    EXPECT_TRUE(player->musicSource()->isPlaying());
    EXPECT_FLOAT_EQ(player->musicSource()->time(), music);
}

TEST_F(Sound, OnlyTheClickObeysTheSoundGate) {
    makePlayer();
    // Closed after the player is built; the click is then refused while the horn, fail and
    // complete sounds start regardless.
    StaticVariables::soundsEnabled = false;
    player->playButtonClickSound();
    player->playHornClickSound();
    player->playFailSound();
    player->playCompleteSound();
    EXPECT_FALSE(player->clickSource()->isPlaying());
    EXPECT_TRUE(player->hornSource()->isPlaying());
    EXPECT_TRUE(player->failSource()->isPlaying());
    EXPECT_TRUE(player->completeSource()->isPlaying());
}

}  // namespace
}  // namespace game::test
