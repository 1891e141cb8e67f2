// The surface seen from below on the pro tier of desktop-class devices.
#pragma queue 3000
// Seen from below the surface is always opaque.
#pragma default _OpaqueFrom 0
#define WATER_PRO
#define WATER_UNDER
#include "water/WaterSurface.glsl"
