// The surface seen from below on the basic tiers.
#pragma queue 3000
#define WATER_UNDER
#include "water/WaterSurface.glsl"
