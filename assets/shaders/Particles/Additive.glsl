// Particles that add their light to what is behind them (sparks, glints, glow).
#pragma blend add
#define PARTICLES_ADDITIVE 1
#include "ParticleSprite.glsl"
