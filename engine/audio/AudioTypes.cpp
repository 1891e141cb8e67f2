/*
 * Describes the audio components to the registry, so that they can be made and set by name.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Registry.h"

namespace eng {

// The clip goes through setClip, so that a change stops the source and reaches its voice. The
// plain fields are written directly and reach the device with the next pushParams, which limits
// volume and pitch.
void registerAudioTypes() {
    Registry::get()
        .add<AudioSource>("AudioSource")
        .property("clip", &AudioSource::clip, &AudioSource::setClip)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("spatialBlend", &AudioSource::spatialBlend)
        .field("minDistance", &AudioSource::minDistance)
        .field("maxDistance", &AudioSource::maxDistance)
        .handler("Play", &AudioSource::play)
        .handler("Stop", &AudioSource::stop)
        .handler("Pause", &AudioSource::pause)
        .handler("UnPause", &AudioSource::unpause);
    // A listener has no settings of its own; being enabled is what counts.
    Registry::get().add<AudioListener>("AudioListener");
}

}  // namespace eng
