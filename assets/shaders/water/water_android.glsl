// The surface from above on the Android tier (one height layer for the slopes, no extra normals).
#pragma queue 3000
// Opaque once the overall transparency reaches 1: every pixel covers what lies below.
#pragma default _OpaqueFrom 1
#define WATER_MOBILE
#include "water/WaterSurface.glsl"
