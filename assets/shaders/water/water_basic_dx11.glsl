// The surface from above on the basic tier of desktop-class devices; the basic look.
#pragma queue 3000
#include "water/WaterSurface.glsl"
