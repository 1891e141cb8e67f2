// The underwater effect plane (effect_refractPlane).
#define WATER_PRO
#include "water/WaterEffectPlane.glsl"
