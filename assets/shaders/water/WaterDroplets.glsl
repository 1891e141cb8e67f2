// Water on the lens: the droplets that run down it after the camera comes out of the sea, and
// the one wash that clears from it. Each particle's texture holds a drop's lens (rg: how it bends
// the light, 0.5 = not at all; b: the bright rim; a: its shape); the drop darkens the middle and
// lights the rim, as a drop of water on glass does. Drawn over everything.
#pragma queue 4000
#pragma blend alpha
#pragma zwrite off
#pragma ztest always
#pragma cull off
#pragma default _MainTex white
#pragma default _Color 1 1 1 1
#include "engine/Common.glsl"

uniform sampler2D _MainTex;
uniform vec4 _Color;

#pragma stage vertex
in vec3 a_position;
in vec2 a_uv;
in vec4 a_colour;
out vec2 v_uv;
out vec4 v_colour;
void main() {
    v_uv = a_uv;
    v_colour = a_colour;
    gl_Position = eng_ViewProjection * (eng_ObjectToWorld * vec4(a_position, 1.0));
}

#pragma stage fragment
in vec2 v_uv;
in vec4 v_colour;
out vec4 o_colour;
void main() {
    vec4 d = texture(_MainTex, v_uv);
    vec2 bend = d.rg * 2.0 - 1.0;
    // Light from above: the lower rim catches it.
    float lit = clamp(0.5 - bend.y * 0.9, 0.0, 1.0);
    vec3 c = mix(vec3(0.25, 0.32, 0.36), vec3(1.0), lit) * _Color.rgb * v_colour.rgb;
#ifdef WATER_PRO
    c += vec3(0.9, 0.95, 1.0) * d.b * 0.6;
#else
    c += vec3(0.9, 0.95, 1.0) * d.b * 0.4;
#endif
    float a = d.a * (0.35 + 0.45 * length(bend) + d.b * 0.2) * _Color.a * v_colour.a;
    o_colour = vec4(c, clamp(a, 0.0, 1.0));
}
