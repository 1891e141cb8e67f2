#pragma once
// The sound player of a scene: background music and the click, horn, failure and completion
// sounds, each on a source of its own on this object so that a click never cuts the music off.
// Screens find it on their camera object by name once before their first frame.

#include <memory>

#include "engine/core/Behaviour.h"

namespace eng {
class AudioClip;
class AudioSource;
}  // namespace eng

namespace game {

class AudioScript : public eng::Behaviour {
public:
    // Registers the designer fields and handlers under the type's scene name.
    static void describe(eng::TypeBuilder<AudioScript>& type);

    // ---- Designer fields: the clips (null: that sound stays silent) --------------------------
    std::shared_ptr<eng::AudioClip> bgMusic;      // background music, looped at volume 0.5
    std::shared_ptr<eng::AudioClip> buttonClick;  // button click
    std::shared_ptr<eng::AudioClip> horn;         // boat horn (rock strike)
    std::shared_ptr<eng::AudioClip> Failed;       // failure sound
    std::shared_ptr<eng::AudioClip> Complete;     // completion sound

    void onCreate() override;

    // Adds a source to this object with, in this order, the clip, looping, play-on-creation flag
    // and volume (0..1).
    eng::AudioSource* getAudioSource(const std::shared_ptr<eng::AudioClip>& clip, bool loop, bool playAwake,
                                     float vol);

    // -1 (re)starts the music when sounds are enabled; -2 stops it when they are disabled; any
    // other combination does nothing.
    void playMusic(int animation);
    // The click obeys the sound gate; horn, failure and completion do not.
    void playButtonClickSound();
    void playHornClickSound();
    void playFailSound();
    void playCompleteSound();

    eng::AudioSource* musicSource() const { return bgMusicAudioSource; }
    eng::AudioSource* clickSource() const { return buttonClickSource; }
    eng::AudioSource* hornSource() const { return HornClickSource; }
    eng::AudioSource* failSource() const { return FailedClickSource; }
    eng::AudioSource* completeSource() const { return CompleteClickSource; }

private:
    static void restart(eng::AudioSource* source);

    eng::Ref<eng::AudioSource> bgMusicAudioSource;
    eng::Ref<eng::AudioSource> buttonClickSource;
    eng::Ref<eng::AudioSource> HornClickSource;
    eng::Ref<eng::AudioSource> FailedClickSource;
    eng::Ref<eng::AudioSource> CompleteClickSource;
};

}  // namespace game
