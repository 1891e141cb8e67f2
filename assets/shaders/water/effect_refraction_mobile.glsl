// The droplets on the lens (effect_refraction_mobile).
#include "water/WaterDroplets.glsl"
