// Writes no colour and the nearest depth, after the opaque objects and before the water: the sea
// is not drawn where this shape is seen. A boat carries one over its deck so that a wave washing
// over the deck, or the sea's surface passing through a hull that squats under way, does not draw
// the water across the deck.
#pragma queue 2500
#pragma blend alpha
#pragma cull off
#include "engine/Common.glsl"

#pragma stage vertex
in vec3 a_position;
void main() {
    gl_Position = eng_ViewProjection * (eng_ObjectToWorld * vec4(a_position, 1.0));
}

#pragma stage fragment
out vec4 o_colour;
void main() {
    o_colour = vec4(0.0);
    gl_FragDepth = 0.0;
}
