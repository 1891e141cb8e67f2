// The surface seen from below on the basic tier of desktop-class devices.
#pragma queue 3000
#define WATER_UNDER
#include "water/WaterSurface.glsl"
