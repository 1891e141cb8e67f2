/*
 * Builds five audio sources on its own object at creation and plays a sound by restarting the
 * matching one. The stored sound switch is applied first, so the gate and the master volume are
 * already right when the music starts. Music commands and clicks then consult the shared gate,
 * while horn, failure and completion are silenced by the master volume alone.
 */
#include "game/audio/AudioScript.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Engine.h"
#include "game/audio/SoundSetting.h"
#include "game/state/StaticVariables.h"

namespace game {

void AudioScript::onCreate() {
    // Every scene carries one sound player: the player's sound switch takes hold here.
    SoundSetting::apply(engine());
    // The music is started even with sounds off; it then runs at master volume 0, so raising that
    // volume is enough to make it heard.
    bgMusicAudioSource = getAudioSource(bgMusic, true, true, 0.5f);
    buttonClickSource = getAudioSource(buttonClick, false, false, 1.0f);
    HornClickSource = getAudioSource(horn, false, false, 1.0f);
    FailedClickSource = getAudioSource(Failed, false, false, 1.0f);
    CompleteClickSource = getAudioSource(Complete, false, false, 1.0f);
}

eng::AudioSource* AudioScript::getAudioSource(const std::shared_ptr<eng::AudioClip>& clip, bool loop,
                                              bool playAwake, float vol) {
    eng::AudioSource* source = object().add<eng::AudioSource>();
    source->setClip(clip);
    source->loop = loop;
    source->playOnAwake = playAwake;
    source->volume = vol;
    // The source was enabled the moment it joined the object, before it had a clip; start it
    // now as play-on-creation would have.
    if (playAwake && source->isActiveAndEnabled()) source->play();
    return source;
}

void AudioScript::restart(eng::AudioSource* source) {
    // An empty reference, as before onCreate has run, makes this a no-op.
    if (source) source->play();  // play() starts from the beginning, also when already playing
}

void AudioScript::playMusic(int animation) {
    // The command must agree with the gate, so the switch has to change before this call: -2 while
    // sounds are still enabled leaves the music playing.
    if (StaticVariables::soundsEnabled && animation == -1) {
        restart(bgMusicAudioSource);
    } else if (!StaticVariables::soundsEnabled && animation == -2) {
        if (bgMusicAudioSource) bgMusicAudioSource->stop();
    }
}

void AudioScript::playButtonClickSound() {
    if (StaticVariables::soundsEnabled) restart(buttonClickSource);
}

void AudioScript::playHornClickSound() { restart(HornClickSource); }
void AudioScript::playFailSound() { restart(FailedClickSource); }
void AudioScript::playCompleteSound() { restart(CompleteClickSource); }

void AudioScript::describe(eng::TypeBuilder<AudioScript>& type) {
    type.field("bgMusic", &AudioScript::bgMusic)
        .field("buttonClick", &AudioScript::buttonClick)
        .field("horn", &AudioScript::horn)
        .field("Failed", &AudioScript::Failed)
        .field("Complete", &AudioScript::Complete)
        .handler("playButtonClickSound", &AudioScript::playButtonClickSound)
        .handler("playHornClickSound", &AudioScript::playHornClickSound)
        .handler("playFailSound", &AudioScript::playFailSound)
        .handler("playCompleteSound", &AudioScript::playCompleteSound)
        .handler("playMusic", &AudioScript::playMusic);
}

}  // namespace game
