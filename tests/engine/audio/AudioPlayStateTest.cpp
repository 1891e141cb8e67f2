// Play state is counted in real frame time, so it is the same with or without a sound card.

#include "AudioFixture.h"

#include "engine/core/Scene.h"

namespace eng::test {
namespace {

using PlayState = LoopbackAudio;

TEST_F(PlayState, OneShotEndsAfterItsLengthEvenWhenTheGameIsPaused) {
    AudioSource* s = addSource({0, 0, 0}, sineClip(440, 0.1f), false);
    s->loop = false;
    engine.time().setTimeScale(0);  // sounds run in real time
    s->play();
    engine.frame(0.04f);
    engine.frame(0.04f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.08f, 1e-4);
    engine.frame(0.04f);
    EXPECT_FALSE(s->isPlaying());

    s->pitch = 2;  // twice as fast: over in half the time
    s->play();
    engine.frame(0.04f);
    EXPECT_TRUE(s->isPlaying());
    engine.frame(0.02f);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(PlayState, LoopWrapsAndPlayRestarts) {
    AudioSource* s = addSource({0, 0, 0}, sineClip(440, 0.1f), false);
    s->play();
    for (int i = 0; i < 3; ++i) engine.frame(0.04f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.02f, 1e-4);
    s->play();  // a playing source starts again from the beginning
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0f);
}

TEST_F(PlayState, PausesHoldThePosition) {
    AudioSource* s = addSource({0, 0, 0}, sineClip(440, 1), false);
    s->play();
    engine.frame(0.1f);
    s->pause();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(s->isPaused());
    engine.frame(0.1f);
    s->unpause();
    engine.frame(0.1f);
    EXPECT_NEAR(s->time(), 0.2f, 1e-4);

    audio->setPaused(true);  // window out of focus
    engine.frame(0.5f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.2f, 1e-4);
    audio->setPaused(false);
    engine.frame(0.1f);
    EXPECT_NEAR(s->time(), 0.3f, 1e-4);

    s->stop();
    s->unpause();  // only a paused source goes on
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(PlayState, NothingPlaysWithoutAClipOrWhileSwitchedOff) {
    AudioSource* s = addSource({0, 0, 0}, nullptr, false);
    s->play();
    EXPECT_FALSE(s->isPlaying());

    s->setClip(sineClip(440, 1));
    s->setEnabled(false);
    s->play();
    EXPECT_FALSE(s->isPlaying());

    s->playOnAwake = true;
    s->setEnabled(true);  // enabling plays a play-on-awake source
    EXPECT_TRUE(s->isPlaying());
    s->object().setActive(false);  // and switching it off stops it
    EXPECT_FALSE(s->isPlaying());
    s->object().setActive(true);
    engine.frame(0.1f);

    s->setClip(sineClip(220, 1));  // a new clip stops the old one
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0f);
}

TEST_F(PlayState, StopAndPlayEverySourceOfAScene) {
    AudioSource* music = addSource({0, 0, 0}, sineClip(440, 2), false);
    AudioSource* click = addSource({0, 0, 0}, sineClip(880, 0.05f), false);
    click->loop = false;
    AudioSource* off = addSource({0, 0, 0}, sineClip(440, 1), false);
    off->setEnabled(false);
    SceneObject* kept = engine.createObject("Kept");
    engine.keepAcrossScenes(*kept);
    auto* other = kept->add<AudioSource>();
    other->setClip(sineClip(440, 1));
    other->loop = true;

    music->play();
    other->play();
    engine.frame(0.1f);
    EXPECT_FALSE(click->isPlaying());

    audio->stopAll(engine.activeScene());
    EXPECT_FALSE(music->isPlaying());
    EXPECT_TRUE(other->isPlaying()) << "another scene's sources are left alone";

    engine.frame(0.1f);
    audio->playAll(engine.activeScene());
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(click->isPlaying()) << "one-shot effects start again too";
    EXPECT_EQ(click->time(), 0.0f);
    EXPECT_FALSE(off->isPlaying());

    audio->pauseAll(engine.activeScene());
    EXPECT_TRUE(music->isPaused());
    audio->unpauseAll(engine.activeScene());
    EXPECT_TRUE(music->isPlaying());
}

}  // namespace
}  // namespace eng::test
