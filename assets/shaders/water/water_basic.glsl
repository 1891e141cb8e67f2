// The surface from above on the basic tier: sky reflection from the cube map, no render textures.
#pragma queue 3000
// Opaque once the overall transparency reaches 1: every pixel covers what lies below.
#pragma default _OpaqueFrom 1
#include "water/WaterSurface.glsl"
