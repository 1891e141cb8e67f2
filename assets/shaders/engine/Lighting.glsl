// Forward lighting with the engine's light list: Lambert diffuse, Blinn-Phong specular, point and
// spot falloff, spot cookies; and fog.

#include "engine/Common.glsl"

#ifdef SEA_FRAGMENT
vec3 eng_Cookie(int slot, vec2 uv) {
    // Level 0: the lookup sits in non-uniform control flow, where mip selection is undefined.
    if (slot == 0) return textureLod(eng_LightCookie0, uv, 0.0).rgb;
    if (slot == 1) return textureLod(eng_LightCookie1, uv, 0.0).rgb;
    if (slot == 2) return textureLod(eng_LightCookie2, uv, 0.0).rgb;
    return textureLod(eng_LightCookie3, uv, 0.0).rgb;
}

// gloss 0..1 sharpens the highlight; viewDir points from the surface to the camera.
vec3 eng_Lighting(vec3 worldPos, vec3 n, vec3 viewDir, vec3 albedo, vec3 specColour, float gloss) {
    vec3 result = eng_Ambient.rgb * albedo;
    float power = mix(4.0, 256.0, clamp(gloss, 0.0, 1.0));
    for (int i = 0; i < ENG_MAX_LIGHTS; ++i) {
        if (i >= eng_LightCount) break;
        vec4 lp = eng_LightPosition[i];
        vec3 L;
        vec3 tint = vec3(1.0);
        if (lp.w < 0.5) {
            L = -eng_LightDirection[i].xyz;
        } else {
            vec3 d = lp.xyz - worldPos;
            float dist = length(d);
            L = d / max(dist, 1e-4);
            float range = eng_LightColour[i].a;
            float x = clamp(1.0 - (dist * dist) / (range * range), 0.0, 1.0);
            tint *= x * x;
            if (lp.w > 1.5) {
                vec3 fwd = eng_LightDirection[i].xyz;
                tint *= smoothstep(eng_LightSpot[i].x, eng_LightSpot[i].y, dot(-L, fwd));
                float slot = eng_LightDirection[i].w;
                if (slot >= 0.0) {
                    vec3 right = eng_LightRight[i].xyz;
                    vec3 up = cross(fwd, right);
                    vec3 rel = worldPos - lp.xyz;
                    float z = max(dot(rel, fwd), 1e-4);
                    vec2 uv = vec2(dot(rel, right), dot(rel, up)) / z * eng_LightSpot[i].z * 0.5 + 0.5;
                    tint *= eng_Cookie(int(slot + 0.5), uv);
                }
            }
        }
        float ndl = max(dot(n, L), 0.0);
        vec3 h = normalize(L + viewDir);
        float highlight = pow(max(dot(n, h), 0.0), power) * ndl;
        result += (albedo * ndl + specColour * highlight) * eng_LightColour[i].rgb * tint;
    }
    return result;
}

vec3 eng_ApplyFog(vec3 colour, float dist) {
    int mode = int(eng_FogParams.x + 0.5);
    if (mode == 0) return colour;
    float f;
    if (mode == 1) {
        f = clamp((eng_FogParams.w - dist) / max(eng_FogParams.w - eng_FogParams.z, 1e-4), 0.0, 1.0);
    } else if (mode == 2) {
        f = exp(-eng_FogParams.y * dist);
    } else {
        float k = eng_FogParams.y * dist;
        f = exp(-k * k);
    }
    return mix(eng_FogColour.rgb, colour, f);
}
#endif
