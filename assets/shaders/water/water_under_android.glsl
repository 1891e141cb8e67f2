// The surface seen from below on the Android tier.
#pragma queue 3000
#define WATER_MOBILE
#define WATER_UNDER
#include "water/WaterSurface.glsl"
