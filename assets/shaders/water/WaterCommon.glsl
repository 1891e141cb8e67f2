// What every water shader shares: the surface properties the surface update sends, and the wave
// height at a mesh uv, computed texel for texel the way the wave height query computes it, so
// that floating bodies ride the waves the player sees.
#include "engine/Lighting.glsl"

uniform sampler2D _Surface1;      // deep and detail wave heights (red), slopes (green, blue)
uniform vec4 _Surface1_ST;        // deep wave scale
uniform vec4 _WaveLargeTex_ST;    // detail wave scale
uniform sampler2D _WaveLargeTex;  // close-up ripple normals
uniform sampler2D _Surface2;      // flow heights
uniform vec4 _Surface2_ST;
uniform float _undalia_uvx, _undalia_uvy, _undalia_uv2x, _undalia_uv2y;
uniform float _undalia_uv3x, _undalia_uv3y, _undalia_uv4x, _undalia_uv4y;
uniform float _undalia_uv5x, _undalia_uv5y, _undalia_uv6x, _undalia_uv6y;
uniform float _undalia_DeepWaveHeight;
uniform float _undalia_DetailHeight;
uniform float _undalia_HeightProjection;
uniform float _UndaliaIsLinear;
uniform float _Displacement;
// Mesh description: uv step between neighbouring vertices and metres of mesh per uv unit.
uniform float _WaterGridStep;
uniform float _WaterGridSize;

float undalia_gammaToLinear(float c) {
    return c <= 0.04045 ? c / 12.92 : pow((c + 0.055) / 1.055, 2.4);
}

// One height sample at texture coordinates p (in tiles): the texel under the truncated pixel
// position, wrapped, red channel, colour space as the query converts it.
float undalia_sample(vec2 p) {
    ivec2 size = textureSize(_Surface1, 0);
    vec2 fs = vec2(size);
    vec2 t = vec2(ivec2(p * fs));           // truncation toward zero, as the query does
    t = t - fs * floor(t / fs);            // repeat wrap, safe for negative texels
    float r = texelFetch(_Surface1, ivec2(t), 0).r;
    return _UndaliaIsLinear > 0.5 ? undalia_gammaToLinear(r) : r * 0.4545;
}

// Wave height above the mesh at mesh uv, in metres.
float undalia_height(vec2 uv) {
    vec2 deepA = vec2(uv.x * _Surface1_ST.x * 0.15 + _undalia_uv3x, uv.y * _Surface1_ST.y * 0.15 + _undalia_uv3y);
    vec2 deepB = vec2(uv.x * _Surface1_ST.x * 0.15 - _undalia_uv4x - 0.5, uv.y * _Surface1_ST.y * 0.15 - _undalia_uv4y - 0.5);
    float deep = mix(0.0, _undalia_DeepWaveHeight, clamp(undalia_sample(deepA) + undalia_sample(deepB), 0.0, 1.0));
    vec2 detA = vec2(uv.x * _WaveLargeTex_ST.x + _undalia_uvx, uv.y * _WaveLargeTex_ST.y + _undalia_uvy);
    vec2 detB = vec2(uv.x * _WaveLargeTex_ST.x - _undalia_uv2x - 0.5, uv.y * _WaveLargeTex_ST.y - _undalia_uv2y - 0.5);
    float det = mix(0.0, _undalia_DetailHeight, clamp(undalia_sample(detA) + undalia_sample(detB), 0.0, 1.0));
    return (deep + det) * _undalia_HeightProjection;
}

// The same field filtered, for smooth shading between vertices (not for placing them).
float undalia_heightSmooth(vec2 uv) {
    float k = _UndaliaIsLinear > 0.5 ? 1.0 : 0.4545;
    vec2 sdeep = _Surface1_ST.xy * 0.15;
    float a = texture(_Surface1, uv * sdeep + vec2(_undalia_uv3x, _undalia_uv3y)).r;
    float b = texture(_Surface1, uv * sdeep - vec2(_undalia_uv4x, _undalia_uv4y) - 0.5).r;
    float c = texture(_Surface1, uv * _WaveLargeTex_ST.xy + vec2(_undalia_uvx, _undalia_uvy)).r;
    float d = texture(_Surface1, uv * _WaveLargeTex_ST.xy - vec2(_undalia_uv2x, _undalia_uv2y) - 0.5).r;
    float deep = _undalia_DeepWaveHeight * clamp((a + b) * k, 0.0, 1.0);
    float det = _undalia_DetailHeight * clamp((c + d) * k, 0.0, 1.0);
    return (deep + det) * _undalia_HeightProjection;
}
