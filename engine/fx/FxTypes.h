#pragma once
// Registers "ParticleSystem" with its designer fields and handlers, "ParticleRenderer" when the
// renderer is built, and the tween anchor, so that scene files can use them and copies of tweened
// objects come out clean. Call once at start-up (repeated calls are harmless).

namespace eng {

void registerFxTypes();

}  // namespace eng
