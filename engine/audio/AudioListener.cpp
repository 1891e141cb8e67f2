/*
 * Passes a listener's attach, enable, disable and detach on to the audio system; before attach and
 * after detach system_ is null and enable changes go nowhere.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"

namespace eng {

void AudioListener::onAttached() {
    system_ = &AudioSystem::install(engine());
    system_->addListener(*this);
}

void AudioListener::onDetached() {
    if (system_) system_->removeListener(*this);
    system_ = nullptr;
}

void AudioListener::onEnabled() {
    if (system_) system_->listenerChanged(*this, true);
}

void AudioListener::onDisabled() {
    if (system_) system_->listenerChanged(*this, false);
}

}  // namespace eng
