// The droplets on the lens (effect_refraction).
#define WATER_PRO
#include "water/WaterDroplets.glsl"
