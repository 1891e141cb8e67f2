// The lit shader of ordinary objects: a diffuse texture tinted by a colour (and the vertex
// colours), a simple specular highlight, the engine's light list and fog.
#pragma default _Color 1 1 1 1
#pragma default _SpecColor 0.2 0.2 0.2 1
#pragma default _Glossiness 0.5
#pragma default _MainTex_ST 1 1 0 0
#include "engine/Lighting.glsl"

uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform vec4 _Color;
uniform vec4 _SpecColor;
uniform float _Glossiness;

#pragma stage vertex
in vec3 a_position;
in vec3 a_normal;
in vec2 a_uv;
in vec4 a_colour;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_colour;
void main() {
    vec4 world = eng_ObjectToWorld * vec4(a_position, 1.0);
    v_world = world.xyz;
    v_normal = eng_NormalMatrix * a_normal;
    v_uv = a_uv * _MainTex_ST.xy + _MainTex_ST.zw;
    v_colour = a_colour;
    gl_Position = eng_ViewProjection * world;
}

#pragma stage fragment
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_colour;
out vec4 o_colour;
void main() {
    vec4 albedo = texture(_MainTex, v_uv) * _Color * v_colour;
    vec3 n = normalize(v_normal);
    vec3 toCamera = eng_CameraPosition.xyz - v_world;
    vec3 c = eng_Lighting(v_world, n, normalize(toCamera), albedo.rgb, _SpecColor.rgb, _Glossiness);
    o_colour = vec4(eng_ApplyFog(c, length(toCamera)), albedo.a);
}
