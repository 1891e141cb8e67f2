// The reflection plane under the water: it is drawn only so that cameras ask it for its mirror
// image; it leaves no trace in the picture. Its "_ReflectionTex" is what the water samples.
#pragma queue 3000
#pragma blend alpha
#pragma zwrite off
#pragma cull off
#include "engine/Common.glsl"

uniform sampler2D _ReflectionTex;

#pragma stage vertex
in vec3 a_position;
void main() { gl_Position = eng_MVP * vec4(a_position, 1.0); }

#pragma stage fragment
out vec4 o_colour;
void main() { o_colour = vec4(0.0); }
