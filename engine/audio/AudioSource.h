#pragma once
// An audio source: plays one clip from its scene object, flat (at the listener) or placed in the
// world with distance fall-off.
//
// Whether a source is playing, and how far into its clip, is counted here in real (unscaled)
// frame time rather than read back from the sound device, so game logic that waits for a sound to
// end behaves the same with or without a sound card and in fixed-step headless runs. A paused game
// (time scale 0) does not hold sounds; pause them through the audio system when that is wanted.

#include <memory>

#include "engine/core/Behaviour.h"

namespace eng {

class AudioClip;
class AudioSystem;

class AudioSource : public Behaviour {
public:
    // ---- Designer fields ------------------------------------------------------------------
    bool loop = false;         // start again from the beginning at the end of the clip
    bool playOnAwake = true;   // play whenever the source becomes enabled on an active object
    float volume = 1;          // gain, 0..1
    float pitch = 1;           // playback rate, 0.01..4 (2 = an octave up and twice as fast)
    float spatialBlend = 0;    // 0 = flat at the listener, 1 = placed in the world (0.5 and up count as placed)
    float minDistance = 1;     // world units, > 0; full volume inside it (placed sources only)
    float maxDistance = 500;   // world units; the fall-off stops growing beyond it (placed sources only)

    std::shared_ptr<AudioClip> clip() const { return clip_; }
    // A different clip stops the source; the same clip leaves it alone.
    void setClip(const std::shared_ptr<AudioClip>& clip);

    // From the beginning, also when already playing. Nothing without a clip or while the source is
    // disabled or its object inactive.
    void play();
    void stop();
    // Holds the source where it is; unpause goes on from there. Only a playing source pauses.
    void pause();
    void unpause();
    bool isPlaying() const { return state_ == State::Playing; }
    bool isPaused() const { return state_ == State::Paused; }
    // Seconds into the clip (at the clip's own rate).
    float time() const { return playhead_; }
    bool placed() const { return spatialBlend >= 0.5f; }

    void onEnabled() override;
    void onDisabled() override;

protected:
    void onAttached() override;
    void onDetached() override;

private:
    friend class AudioSystem;
    enum class State { Stopped, Playing, Paused };
    // Moves the play position on by dt real seconds; a clip that ends stops unless it loops.
    void advance(float dt);
    void pushParams();
    // The clip's samples reached the device after play() (a long stream still decoding then).
    void clipDecoded();

    std::shared_ptr<AudioClip> clip_;
    State state_ = State::Stopped;
    float playhead_ = 0;
    unsigned voice_ = 0;
    AudioSystem* system_ = nullptr;
};

}  // namespace eng
