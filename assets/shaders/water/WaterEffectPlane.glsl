// The underwater effect plane in front of the camera: a moving veil of the underwater colour
// that thickens with the camera's depth below the surface.
#pragma queue 3900
#pragma blend alpha
#pragma zwrite off
#pragma ztest always
#pragma cull off
#pragma default _UnderColor 0.2 0.2 1 1
#include "engine/Common.glsl"

uniform vec4 _UnderColor;
uniform float undaliaHeight;
uniform float undaliaCameraHeight;
uniform float _Phase;

#pragma stage vertex
in vec3 a_position;
in vec2 a_uv;
out vec2 v_uv;
void main() {
    v_uv = a_uv;
    gl_Position = eng_MVP * vec4(a_position, 1.0);
}

#pragma stage fragment
in vec2 v_uv;
out vec4 o_colour;
void main() {
    float depth = max(undaliaHeight - undaliaCameraHeight, 0.0);
    float waver = sin(v_uv.x * 23.0 + eng_Time.x * 1.7) * sin(v_uv.y * 17.0 - eng_Time.x * 1.3);
#ifdef WATER_PRO
    waver += 0.5 * sin((v_uv.x + v_uv.y) * 41.0 + eng_Time.x * 2.3);
#endif
    float a = clamp(0.25 + depth * 0.02 + waver * 0.03, 0.0, 0.85);
    o_colour = vec4(_UnderColor.rgb * (0.8 + 0.2 * (1.0 - v_uv.y)), a);
}
