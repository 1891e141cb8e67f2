// The surface from above on the pro tier: planar reflection and depth-based refraction.
#pragma queue 3000
#define WATER_PRO
#include "water/WaterSurface.glsl"
