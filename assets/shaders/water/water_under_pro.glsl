// The surface seen from below on the pro tier.
#pragma queue 3000
#define WATER_PRO
#define WATER_UNDER
#include "water/WaterSurface.glsl"
