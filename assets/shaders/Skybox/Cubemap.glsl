// The sky: a cube map seen from the camera, behind everything else.
#pragma queue background
#pragma cull off
#pragma zwrite off
#pragma default _Tint 1 1 1 1
#pragma default _Exposure 1
#include "engine/Common.glsl"

uniform samplerCube _Tex;
uniform vec4 _Tint;
uniform float _Exposure;

#pragma stage vertex
in vec3 a_position;
out vec3 v_direction;
void main() {
    v_direction = a_position;
    // Rotation only, so the sky never comes closer; depth pinned to the far plane.
    vec4 p = eng_Projection * vec4(mat3(eng_View) * a_position, 1.0);
    gl_Position = p.xyww;
}

#pragma stage fragment
in vec3 v_direction;
out vec4 o_colour;
void main() {
    o_colour = vec4(texture(_Tex, v_direction).rgb * _Tint.rgb * _Exposure, 1.0);
}
