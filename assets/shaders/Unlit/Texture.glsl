// A texture tinted by a colour, no lighting; _MainTex_ST scales and offsets the texture.
#pragma default _Color 1 1 1 1
#pragma default _MainTex_ST 1 1 0 0
#include "engine/Common.glsl"

uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform vec4 _Color;

#pragma stage vertex
in vec3 a_position;
in vec2 a_uv;
out vec2 v_uv;
void main() {
    v_uv = a_uv * _MainTex_ST.xy + _MainTex_ST.zw;
    gl_Position = eng_ViewProjection * (eng_ObjectToWorld * vec4(a_position, 1.0));
}

#pragma stage fragment
in vec2 v_uv;
out vec4 o_colour;
void main() {
    o_colour = texture(_MainTex, v_uv) * _Color;
}
