// The sprite both particle shaders draw: each quad's vertex colour (the particle's colour) times
// the material's tint and texture, cut to a soft round spot unless _Round is 0. The variants that
// include this set the blending; quads may face any way, so both sides are drawn.
#pragma default _Color 1 1 1 1
#pragma default _MainTex white
#pragma default _MainTex_ST 1 1 0 0
#pragma default _Softness 0.5
#pragma default _Round 1
#pragma cull off
#pragma zwrite off
#pragma queue transparent
#include "engine/Common.glsl"

uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform vec4 _Color;      // tint, 0..1 per channel
uniform float _Softness;  // 0..1: share of the radius over which the spot fades out (0: a hard disc)
uniform float _Round;     // 1: a round spot; 0: the texture alone gives the shape

#pragma stage vertex
in vec3 a_position;
in vec2 a_uv;
in vec4 a_colour;
out vec2 v_uv;
out vec2 v_quad;
out vec4 v_colour;
void main() {
    v_quad = a_uv;
    v_uv = a_uv * _MainTex_ST.xy + _MainTex_ST.zw;
    v_colour = a_colour;
    gl_Position = eng_ViewProjection * (eng_ObjectToWorld * vec4(a_position, 1.0));
}

#pragma stage fragment
in vec2 v_uv;
in vec2 v_quad;
in vec4 v_colour;
out vec4 o_colour;
void main() {
    vec4 c = texture(_MainTex, v_uv) * v_colour * _Color;
    // 0 at the quad's centre, 1 at the middle of its edges.
    float d = length(v_quad * 2.0 - 1.0);
    float spot = 1.0 - smoothstep(1.0 - max(_Softness, 0.001), 1.0, d);
    c.a *= mix(1.0, spot, clamp(_Round, 0.0, 1.0));
#ifdef PARTICLES_ADDITIVE
    // The additive blend adds the source as it comes, so alpha fades by darkening.
    o_colour = vec4(c.rgb * c.a, c.a);
#else
    o_colour = c;
#endif
}
