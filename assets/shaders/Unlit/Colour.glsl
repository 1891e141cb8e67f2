// One flat colour, no lighting.
#pragma default _Color 1 1 1 1
#include "engine/Common.glsl"

uniform vec4 _Color;

#pragma stage vertex
in vec3 a_position;
void main() {
    gl_Position = eng_ViewProjection * (eng_ObjectToWorld * vec4(a_position, 1.0));
}

#pragma stage fragment
out vec4 o_colour;
void main() {
    o_colour = _Color;
}
