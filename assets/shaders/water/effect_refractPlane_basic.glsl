// The underwater effect plane (effect_refractPlane_basic).
#include "water/WaterEffectPlane.glsl"
