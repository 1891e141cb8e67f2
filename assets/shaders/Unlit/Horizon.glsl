// A haze band round the horizon, drawn on the sky sphere that follows the camera: the colour is
// strongest at the horizon and fades out above it, over the sky box and behind the sea.
#pragma blend alpha
#pragma cull off
#pragma zwrite off
#pragma default _Color 0.86 0.9 0.95 0.85
#pragma default _Spread 0.22
#include "engine/Common.glsl"

uniform vec4 _Color;
uniform float _Spread;  // how far up the haze reaches, as the sine of the elevation

#pragma stage vertex
in vec3 a_position;
out vec3 v_direction;
void main() {
    vec4 world = eng_ObjectToWorld * vec4(a_position, 1.0);
    v_direction = world.xyz - eng_CameraPosition.xyz;
    // Pinned to the far plane: the sphere is as large as the view reaches and must not cut the sea.
    vec4 p = eng_ViewProjection * world;
    gl_Position = vec4(p.xy, p.w * 0.99999, p.w);
}

#pragma stage fragment
in vec3 v_direction;
out vec4 o_colour;
void main() {
    float up = normalize(v_direction).y;
    float haze = 1.0 - smoothstep(0.0, max(_Spread, 0.001), up);
    o_colour = vec4(_Color.rgb, _Color.a * haze);
}
