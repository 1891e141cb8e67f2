// The surface from above on the basic tier: sky reflection from the cube map, no render textures.
#pragma queue 3000
#include "water/WaterSurface.glsl"
