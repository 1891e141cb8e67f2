// The surface from above on the pro tier of desktop-class devices: reflection and refraction.
#pragma queue 3000
#define WATER_PRO
#include "water/WaterSurface.glsl"
