// The surface from above on the basic tier of desktop-class devices; the basic look.
#pragma queue 3000
// Opaque once the overall transparency reaches 1: every pixel covers what lies below.
#pragma default _OpaqueFrom 1
#include "water/WaterSurface.glsl"
