// The water's particles: specks drifting around the camera under water, and the splashes, drops,
// rings, foam and bubbles above and below the surface. Sprites tinted by the particle colour,
// fading out with distance (gone at _FadeDistance metres).
// Drawn after the sea's surfaces (3000, 3001), against their depth: a splash above the waves shows,
// one under them does not, and the far sea never paints over the spray.
#pragma queue 3100
#pragma blend alpha
#pragma zwrite off
#pragma cull off
#pragma default _MainTex white
#pragma default _Color 1 1 1 1
#pragma default _FadeDistance 28
#include "engine/Common.glsl"

uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform float _FadeDistance;

#pragma stage vertex
in vec3 a_position;
in vec2 a_uv;
in vec4 a_colour;
out vec2 v_uv;
out vec4 v_colour;
out float v_dist;
void main() {
    vec4 world = eng_ObjectToWorld * vec4(a_position, 1.0);
    v_uv = a_uv;
    v_colour = a_colour;
    v_dist = length(world.xyz - eng_CameraPosition.xyz);
    gl_Position = eng_ViewProjection * world;
}

#pragma stage fragment
in vec2 v_uv;
in vec4 v_colour;
in float v_dist;
out vec4 o_colour;
void main() {
    vec4 c = texture(_MainTex, v_uv) * _Color * v_colour;
    float near = 1.0 - smoothstep(_FadeDistance * 0.3, max(_FadeDistance, 0.01), v_dist);
    o_colour = vec4(c.rgb, c.a * near);
}
