#pragma once
// Registers the audio components ("AudioSource", "AudioListener") with their designer fields and
// handlers, so that scene files can use them. Call once at start-up (repeated calls are harmless).

namespace eng {

void registerAudioTypes();

}  // namespace eng
