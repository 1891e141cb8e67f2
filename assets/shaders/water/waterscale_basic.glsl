// The horizon mesh of an infinite ocean on the basic tiers: flat, beyond the main mesh.
#pragma queue 3001
#define WATER_FAR
#include "water/WaterSurface.glsl"
