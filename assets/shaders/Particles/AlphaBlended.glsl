// Particles blended over what is behind them by their alpha (smoke, spray, dust).
#pragma blend alpha
#include "ParticleSprite.glsl"
