#pragma once
// The ears of the scene, usually on the camera. Sounds are heard from the position and facing of
// the most recently enabled listener; with no enabled listener the scene is silent, which is how a
// sound switch mutes a screen.

#include "engine/core/Behaviour.h"

namespace eng {

class AudioSystem;

class AudioListener : public Behaviour {
public:
    void onEnabled() override;
    void onDisabled() override;

protected:
    void onAttached() override;
    void onDetached() override;

private:
    friend class AudioSystem;
    AudioSystem* system_ = nullptr;
    unsigned long long enabledOrder_ = 0;  // which listener was enabled last
};

}  // namespace eng
