// The underwater effect plane (effect_refractPlane_dx11).
#define WATER_PRO
#include "water/WaterEffectPlane.glsl"
