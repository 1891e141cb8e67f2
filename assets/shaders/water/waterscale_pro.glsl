// The horizon mesh of an infinite ocean on the pro tiers, with the planar reflection.
#pragma queue 3001
#define WATER_FAR
#define WATER_PRO
#include "water/WaterSurface.glsl"
