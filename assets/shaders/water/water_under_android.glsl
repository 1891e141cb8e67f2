// The surface seen from below on the Android tier.
#pragma queue 3000
// Seen from below the surface is always opaque.
#pragma default _OpaqueFrom 0
#define WATER_MOBILE
#define WATER_UNDER
#include "water/WaterSurface.glsl"
