// The water surface, above and below. The including file picks the variant:
//   WATER_UNDER   the surface seen from below (Snell's window, underwater fog colour)
//   WATER_PRO     reflection from "_ReflectionTex" and depth-based refraction of what lies below
//   WATER_MOBILE  the cheapest path: a flat surface (the height query answers 0 on the phone
//                 tiers, so floating bodies sit at the base level) with waves drawn by slopes that
//                 scroll with the engine clock, as the phone tiers update the material only once
//   WATER_FAR     the horizon mesh: flat, no displacement, textures at its own scale
// The render state and property defaults every surface variant shares; each file sets its queue.
#pragma blend alpha
#pragma cull off
#pragma default _HighColor 0.25 0.5 1 0.75
#pragma default _LowColor 0.02 0.09 0.16 1
#pragma default _DepthColor 0.0 0.08 0.16 1
#pragma default _SpecColorH 1 0.95 0.85 1
#pragma default _SpecColorL 0.6 0.7 0.8 1
#pragma default _UnderColor 0.2 0.2 1 1
#pragma default _DynReflColor 1 1 1 0.4
#pragma default _FoamColor 0.9 0.9 0.9 0.9
#pragma default _EdgeColor 0.9 0.9 0.9 0.9
#pragma default _TideColor 0 0 0 0
#pragma default _OverallBright 1
#pragma default _OverallTrans 1
#pragma default _Displacement 1
#pragma default _undalia_HeightProjection 1
#pragma default _WaterGridStep 0.00625
#pragma default _WaterGridSize 40
#pragma default _Surface1_ST 1 1 0 0
#pragma default _WaveLargeTex_ST 1 1 0 0
#pragma default _Surface2_ST 1 1 0 0
#pragma default _FoamTex_ST 1 1 0 0
#pragma default _FoamOverlay_ST 1 1 0 0
#pragma default _Surface1 grey
#pragma default _WaveLargeTex normal
#pragma default _Surface2 grey
#pragma default _WaveRamp grey
#pragma default _DepthRamp white
#pragma default _FoamRamp black
#pragma default _FoamTex black
#pragma default _FoamOverlay black
#pragma default _ReflectionTex black
#pragma default _FlowMap black
#include "water/WaterCommon.glsl"

uniform sampler2D _FoamTex;       uniform vec4 _FoamTex_ST;
uniform sampler2D _FoamOverlay;   uniform vec4 _FoamOverlay_ST;
uniform sampler2D _WaveRamp;
uniform sampler2D _DepthRamp;
uniform sampler2D _FoamRamp;
uniform samplerCube _CubeTex;
uniform sampler2D _ReflectionTex;
// The shore map (red: shore waves, green: shore foam) and the world rectangle it covers: x, z of
// its corner, 1 / width, 1 / depth. Its texels run against world x and z.
uniform sampler2D _FlowMap;       uniform vec4 _FlowMapRect;
uniform vec4 _HighColor, _LowColor, _DepthColor, _DepthColorR, _DepthColorG, _DepthColorB;
uniform vec4 _UnderColor, _SpecColorH, _SpecColorL, _DynReflColor, _FoamColor, _EdgeColor, _TideColor;
uniform float _OverallBright, _OverallTrans, _DepthAmt, _ShadowAmt, _BumpStrength;
uniform float _RefrStrength, _RefrShift, _RefrScale;
uniform float useReflection, _ReflDist, _ReflBlend, _ReflectStrength, _UnderReflDist, _useDynamicReflections;
uniform float _UnderFogDist, _SpecScatterWidth, _SpecScatterAmt, _TideAmount, _TideSpread;
uniform float _FoamSpread, _FoamHeight, _HeightFoamAmount, _HeightFoamSpread, _ShallowFoamAmt;
uniform float _EdgeBlend, _ShoreAmt, _Tess, _minDist, _maxDist, _Phase;

// The sun: the first directional light the renderer hands this draw, or a default one.
vec3 sunDirection(out vec3 sunColour) {
    for (int i = 0; i < ENG_MAX_LIGHTS; ++i) {
        if (i >= eng_LightCount) break;
        if (eng_LightPosition[i].w < 0.5) {
            sunColour = eng_LightColour[i].rgb;
            return -eng_LightDirection[i].xyz;
        }
    }
    sunColour = vec3(1.0, 0.96, 0.88);
    return normalize(vec3(-0.45, 0.32, 0.83));
}

#pragma stage vertex
in vec3 a_position;
in vec2 a_uv;
out vec3 v_world;
out vec2 v_uv;
out vec3 v_normal;
out float v_wave;   // 0 trough .. 1 crest
out vec4 v_clip;
// The sun is the same for the whole draw: found once a vertex, not once a pixel.
flat out vec3 v_sunDirection;
flat out vec3 v_sunColour;
void main() {
    v_sunDirection = sunDirection(v_sunColour);
    vec4 world = eng_ObjectToWorld * vec4(a_position, 1.0);
    // Mesh uv runs against the local axes (see the ocean meshes); these are the world directions
    // of growing u and v.
    vec3 du = normalize((eng_ObjectToWorld * vec4(-1.0, 0.0, 0.0, 0.0)).xyz);
    vec3 dv = normalize((eng_ObjectToWorld * vec4(0.0, 0.0, -1.0, 0.0)).xyz);
    float full = max((_undalia_DeepWaveHeight + _undalia_DetailHeight) * _undalia_HeightProjection, 1e-4);
#if defined(WATER_FAR) || defined(WATER_MOBILE)
    v_normal = vec3(0.0, 1.0, 0.0);
    v_wave = 0.35;
#else
    float h = undalia_height(a_uv) * _Displacement;
    world.y += h;
    // The vertices sit on the exact texel heights (what the height query answers), which step
    // from texel to texel; a normal taken from those steps tilts hard at every step and lights up
    // as a white blob in the sun. The normal comes from the filtered field instead, over the
    // same neighbours, so the slopes are those of the waves and not of the texel grid.
    float step = _WaterGridStep;
    float metres = step * _WaterGridSize * length(eng_ObjectToWorld[0].xyz);
    float hu = undalia_heightSmooth(a_uv + vec2(step, 0.0)) - undalia_heightSmooth(a_uv - vec2(step, 0.0));
    float hv = undalia_heightSmooth(a_uv + vec2(0.0, step)) - undalia_heightSmooth(a_uv - vec2(0.0, step));
    v_normal = normalize(vec3(0.0, 1.0, 0.0) * 2.0 * metres - du * hu * _Displacement - dv * hv * _Displacement);
    v_wave = clamp(h / full, 0.0, 1.0);
#endif
    v_world = world.xyz;
    v_uv = a_uv;
    gl_Position = eng_ViewProjection * world;
    v_clip = gl_Position;
}

#pragma stage fragment
in vec3 v_world;
in vec2 v_uv;
in vec3 v_normal;
in float v_wave;
in vec4 v_clip;
flat in vec3 v_sunDirection;
flat in vec3 v_sunColour;
out vec4 o_colour;

void main() {
    vec3 toCamera = eng_CameraPosition.xyz - v_world;
    float dist = length(toCamera);
    vec3 v = toCamera / max(dist, 1e-4);
    // Close-up detail fades out with distance (the detail range the tessellation values give).
    float near = max(_maxDist, 1.0) * (1.0 + max(_Tess, 1.0) * 0.05);
    float detail = 1.0 - smoothstep(max(-_minDist, 0.0) * 0.1, near, dist);

    vec3 n = normalize(v_normal);
    float wave = clamp(v_wave, 0.0, 1.0);
    float sparkle = 0.5;  // 0..1: where the small ripples break the sun's glint
#ifdef WATER_MOBILE
    vec2 drift = vec2(0.011, 0.017) * eng_Time.x;
    vec2 suv = v_uv * max(_WaveLargeTex_ST.xy, vec2(1.0));
    vec4 s1 = texture(_Surface1, suv * 0.5 + drift);
    vec4 s2 = texture(_Surface1, suv * 0.31 - drift * 1.3 + 0.5);
    vec2 slope = (s1.gb + s2.gb - 1.0) * (0.6 + _BumpStrength);
    n = normalize(vec3(-slope.x, 1.0, -slope.y));
    wave = clamp((s1.r + s2.r) * 0.5, 0.0, 1.0);
    sparkle = clamp(1.0 - abs(s1.g - s2.b) * 4.0, 0.0, 1.0);
#else
    vec3 ripple = texture(_WaveLargeTex, v_uv * _WaveLargeTex_ST.xy * 3.0 + vec2(_undalia_uv5x, _undalia_uv5y)).xyz * 2.0 - 1.0;
    vec3 ripple2 = texture(_WaveLargeTex, v_uv * _WaveLargeTex_ST.xy * 1.7 - vec2(_undalia_uv6x, _undalia_uv6y)).xyz * 2.0 - 1.0;
    vec2 flow = (texture(_Surface2, v_uv * _Surface2_ST.xy + _Surface2_ST.zw).gb - 0.5);
    vec2 tilt = (ripple.xy + ripple2.xy) * 0.5 * _BumpStrength * detail + flow * 0.3 * _BumpStrength;
    n = normalize(n + vec3(tilt.x, 0.0, tilt.y));
    sparkle = clamp(0.5 + dot(ripple.xy, ripple2.xy) * 2.0, 0.0, 1.0);
#endif
#ifdef WATER_FAR
    n = normalize(vec3(0.0, 1.0, 0.0) + vec3(n.x, 0.0, n.z) * 0.3);
#endif

    vec3 sunColour = v_sunColour;
    vec3 L = v_sunDirection;
    vec3 body = mix(_LowColor.rgb, _HighColor.rgb, wave) * texture(_WaveRamp, vec2(wave, 0.5)).rgb * 2.2;
    vec2 screen = v_clip.xy / v_clip.w * 0.5 + 0.5;

#ifdef WATER_UNDER
    // From below: the sky shows inside Snell's window, outside it the surface mirrors the deep.
    vec3 nd = -n;
    float cosi = clamp(dot(v, nd), 0.0, 1.0);
    float window = smoothstep(0.62, 0.72, cosi);
    vec3 sky = texture(_CubeTex, refract(-v, nd, 1.33)).rgb;
    vec3 deep = _UnderColor.rgb * (0.35 + 0.4 * exp(_UnderReflDist * 0.1));
    vec3 c = mix(deep, sky * (0.7 + 0.3 * _UnderColor.rgb), window);
    c += body * 0.15;
    float fog = clamp(dist * (0.004 + max(_UnderFogDist, 0.0) * 0.05), 0.0, 1.0);
    c = mix(c, _UnderColor.rgb * 0.5, fog);
    o_colour = vec4(c * _OverallBright, 1.0);
#else
    float facing = 1.0 - clamp(dot(n, v), 0.0, 1.0);
    float facing2 = facing * facing;
    float fresnel = 0.02 + 0.98 * facing2 * facing2 * facing;  // Schlick's fifth power
    vec3 r = reflect(-v, n);
    r.y = abs(r.y);
    vec3 reflection = texture(_CubeTex, r).rgb;
#ifdef WATER_PRO
    if (useReflection > 0.5 && _useDynamicReflections > 0.5) {
        vec2 ruv = screen + n.xz * (_ReflDist * 0.0002 + 0.02) * detail;
        vec3 mirror = texture(_ReflectionTex, ruv).rgb;
        float strength = clamp(_ReflectStrength / 100.0, 0.0, 1.0) * _DynReflColor.a / 0.4;
        reflection = mix(reflection, mirror * _DynReflColor.rgb, clamp(strength * (0.5 + _ReflBlend * 40.0), 0.0, 1.0));
    }
#endif
    // Light through the crests.
    float towardsSun = max(dot(L, -v) * 0.5 + 0.5, 0.0);
    float scatter = towardsSun * towardsSun * towardsSun * wave * 0.35;
    vec3 c = body * (0.35 + 0.65 * max(dot(n, L), 0.0) * (1.0 - _ShadowAmt * 0.2)) * sunColour;
    c += _HighColor.rgb * scatter;

    float alpha = _OverallTrans;
#ifdef WATER_PRO
    // What lies below: the water thickness to the scene behind sets absorption, edge and tide.
    // They change the light that comes up through the water, so they go on before the surface
    // mirrors the sky; on the reflection they would turn the far, grazing sea (thick water
    // behind every pixel) dark right up to the sky.
    float sceneDepth = eng_LinearDepth(texture(eng_DepthTexture, screen).r);
    float thickness = max(sceneDepth - v_clip.w, 0.0);
    float absorb = 1.0 - exp(-thickness * max(_DepthAmt, 0.0) * 0.04);
    vec3 tint = texture(_DepthRamp, vec2(clamp(absorb, 0.0, 1.0), 0.5)).rgb;
    c = mix(c * mix(vec3(1.0), tint, 0.5), mix(c, _DepthColor.rgb, 0.6), absorb * _DepthColor.a);
    float edge = 1.0 - clamp(thickness / max(_EdgeBlend * 0.05, 0.02), 0.0, 1.0);
    c = mix(c, _EdgeColor.rgb, edge * _EdgeColor.a * 0.5);
    float tide = exp(-abs(thickness - _TideAmount * 2.0) / max(_TideSpread + 0.05, 0.05));
    c = mix(c, _TideColor.rgb, tide * _TideColor.a * 0.5);
    alpha *= clamp(absorb + fresnel + 0.25 + (_RefrStrength + _RefrShift) * 0.02, 0.0, 1.0) * (1.0 - edge * 0.8);
#endif
    c = mix(c, reflection, clamp(fresnel * 0.9 + 0.1, 0.0, 1.0));

    // Sun glint and the glitter path round it. The ripples break the glint into sparkles; its
    // peak stays near the sun's own brightness and it eases into the water's colour instead of
    // being added on top, so a glint on a broad slope near the camera is a bright glitter and not
    // a flat white patch. Only facets the sun reaches shine.
    vec3 hv = normalize(L + v);
    float ndh = max(dot(n, hv), 0.0);
    float lit = smoothstep(0.0, 0.2, dot(n, L));
    float glint = pow(ndh, 40.0 * max(_SpecScatterWidth, 0.1) + 200.0) * (0.6 + 0.6 * sparkle) * (1.0 + 0.05 * _SpecScatterAmt) * lit;
    float sheen = pow(ndh, 6.0 * max(_SpecScatterWidth, 0.1)) * 0.05 * _SpecScatterAmt * lit;
    vec3 specular = (glint * _SpecColorH.rgb + sheen * _SpecColorL.rgb) * sunColour;
    c = c + specular * (1.0 - 0.6 * clamp(c, 0.0, 1.0));

    // Foam: crest foam where waves stand high, a scrolling overall foam, and its lace texture.
    float lace = texture(_FoamTex, v_uv * _FoamTex_ST.xy + _FoamTex_ST.zw).r;
    float lace2 = texture(_FoamOverlay, v_uv * _FoamTex_ST.xy * 0.6 + _FoamOverlay_ST.zw).r;
    float crest = smoothstep(1.0 - clamp(_FoamHeight, 0.0, 1.0) * 0.45, 1.0, wave + _HeightFoamSpread * 0.004);
    float foam = crest * clamp(_HeightFoamAmount / 5.0, 0.0, 1.0) * texture(_FoamRamp, vec2(wave, 0.5)).r * 2.0;
    foam += _FoamSpread * 0.25 * wave;
    foam = clamp(foam * (lace * 0.8 + lace2 * 0.5), 0.0, 1.0) * detail * _FoamColor.a;
#ifndef WATER_FAR
    // Shore foam from the map of the floor: a steady band where the floor comes up to the
    // surface and waves running in over the shallows. Outside the map there is no shore.
    vec2 fuv = vec2(1.0) - (v_world.xz - _FlowMapRect.xy) * _FlowMapRect.zw;
    float onMap = step(0.0, fuv.x) * step(fuv.x, 1.0) * step(0.0, fuv.y) * step(fuv.y, 1.0);
    vec2 shore = texture(_FlowMap, fuv + 0.5 / vec2(textureSize(_FlowMap, 0))).rg * onMap;
    // The band is white where the floor is nearly dry and thins out with depth; the lace only
    // breaks it up, so it reads from afar as a shore line. The surges roll in towards the shore.
    float band = smoothstep(0.0, 0.45, shore.g);
    float surge = 0.5 + 0.5 * sin(eng_Time.x * 1.6 - shore.r * 7.0);
    float run = shore.r * shore.r * surge;
    float shoreFoam = band * (0.55 + 0.6 * lace + 0.35 * lace2) + run * (0.2 + 0.8 * lace) * 0.6;
    shoreFoam = clamp(shoreFoam, 0.0, 1.0) * clamp(_ShallowFoamAmt, 0.0, 1.0);
    foam = max(foam, shoreFoam * _FoamColor.a);
#endif
    c = mix(c, _FoamColor.rgb * (0.6 + 0.4 * max(dot(n, L), 0.0)) * sunColour, foam);
    alpha = max(alpha, foam);

    c *= _OverallBright;
    o_colour = vec4(eng_ApplyFog(c, dist), alpha);
#endif
}
