// The surface from above on the phone tier (one height layer for the slopes, no extra normals).
#pragma queue 3000
#define WATER_MOBILE
#include "water/WaterSurface.glsl"
