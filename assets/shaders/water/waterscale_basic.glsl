// The horizon mesh of an infinite ocean on the basic tiers: flat, beyond the main mesh.
#pragma queue 3001
// Opaque once the overall transparency reaches 1: every pixel covers what lies below.
#pragma default _OpaqueFrom 1
#define WATER_FAR
#include "water/WaterSurface.glsl"
