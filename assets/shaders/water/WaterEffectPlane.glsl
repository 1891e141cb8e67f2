// The underwater view: a plane held just in front of the camera while it is below the surface.
// It covers the whole screen whatever its size, and redraws the picture behind it as seen
// through water: wavering (refraction), blurred, tinted by the underwater colour, swallowed by
// fog that thickens with the distance of what is behind each pixel (read from the camera's depth
// texture), dimmer the deeper the camera, with slow bands of light from above and a bright wash
// that fades (_transition 1 to 0) just after the camera goes under.
#pragma queue 3900
#pragma blend alpha
#pragma zwrite off
#pragma ztest always
#pragma cull off
#pragma default _DepthColorB 0.2 0.2 1 1
#pragma default _underFogStart 1
#pragma default _underFogStretch 1
#pragma default _Strength 20
#pragma default _RefrStrength 1
#pragma default _AnimSpeed 10
#pragma default _MasterScale 1
#pragma default _BlurSpread 0.005
#pragma default _UnderReflDist 0.2
#include "engine/Common.glsl"

uniform vec4 _DepthColorB;      // the underwater colour
uniform float _transition;      // 1 just after diving, to 0
uniform float _underFogStart;   // 0..1: fog starts 0 to 6 metres away
uniform float _underFogStretch; // fog thickens over 8 + 40 x this metres
uniform float _Strength;        // refraction amount, 0..100
uniform float _RefrStrength;    // refraction strength (0 with refraction off)
uniform float _AnimSpeed;       // refraction speed x 10
uniform float _MasterScale;     // refraction scale
uniform float _BlurSpread;      // 0..1: how soft the picture goes
uniform float _blurSamples;     // blur taps, 0..24
uniform float _UnderReflDist;   // 0..1: light from above
uniform float undaliaHeight;    // the surface level
uniform float undaliaCameraHeight;

#pragma stage vertex
in vec3 a_position;
in vec2 a_uv;
out vec2 v_screen;
void main() {
    // The plane's corners are the screen's: the view covers everything, however the plane is set.
    v_screen = a_uv;
    gl_Position = vec4(a_uv * 2.0 - 1.0, 0.0, 1.0);
}

#pragma stage fragment
in vec2 v_screen;
out vec4 o_colour;

float bands(vec2 p, float t) {
    float a = sin(p.x * 7.0 + t * 0.9 + sin(p.y * 5.0 - t * 0.6) * 1.7);
    float b = sin(p.y * 9.0 - t * 0.7 + sin(p.x * 6.0 + t * 0.5) * 1.3);
    return (a * b) * 0.5 + 0.5;
}

void main() {
    float t = eng_Time.x;
    vec2 uv = gl_FragCoord.xy * eng_ScreenSize.zw;
    float raw = texture(eng_DepthTexture, uv).r;
    float dist = raw >= 0.99999 ? eng_ClipPlanes.y : eng_LinearDepth(raw);

    float start = clamp(_underFogStart, 0.0, 1.0) * 6.0;
    float stretch = 8.0 + max(_underFogStretch, 0.0) * 40.0;
    float fog = clamp((dist - start) / stretch, 0.0, 1.0);
    fog = 1.0 - exp(-fog * 3.0);

    // Darker the deeper the camera, down to a third of the light 30 metres down.
    float depthBelow = max(undaliaHeight - eng_CameraPosition.y, 0.0);
    float light = mix(1.0, 0.35, clamp(depthBelow / 30.0, 0.0, 1.0));

    vec3 water = _DepthColorB.rgb * light;
    // Light from above: brighter towards the top of the screen, in moving bands.
    float speed = max(_AnimSpeed, 0.0) * 0.05;
    float shimmer = bands(v_screen * max(_MasterScale, 0.05) * 2.0, t * speed);
    float above = clamp(_UnderReflDist, 0.0, 1.0) * smoothstep(0.3, 1.0, v_screen.y);
    water += vec3(0.10, 0.16, 0.18) * shimmer * (0.4 + above) * clamp(_RefrStrength, 0.0, 1.0) * light;

    // The picture behind, wavering and blurred.
    float scale = max(_MasterScale, 0.05);
    float strength = clamp(_RefrStrength, 0.0, 1.0) * clamp(_Strength / 20.0, 0.0, 3.0);
    vec2 waver = vec2(sin(v_screen.y * 38.0 * scale + t * speed * 6.0), cos(v_screen.x * 31.0 * scale + t * speed * 4.8));
    vec2 at = uv + waver * 0.004 * strength;
    float radius = clamp(_BlurSpread, 0.0, 0.05) * 1.5;
    int taps = int(clamp(_blurSamples, 0.0, 24.0) * 0.5);
    vec3 picture = texture(eng_SceneColour, at).rgb;
    float weight = 1.0;
    for (int i = 0; i < 12; ++i) {
        if (i >= taps) break;
        float ang = float(i) * 2.39996;  // the golden angle spreads the taps evenly
        float r = radius * sqrt((float(i) + 0.5) / float(max(taps, 1)));
        picture += texture(eng_SceneColour, at + vec2(cos(ang), sin(ang) * eng_ScreenSize.x * eng_ScreenSize.w) * r).rgb;
        weight += 1.0;
    }
    picture /= weight;

    // Near things take a tint, far ones vanish into the water.
    float a = clamp(0.28 + fog * 0.72, 0.0, 1.0);

    // Just under: the wash of bubbles and foam fades out.
    float wash = clamp(_transition, 0.0, 1.0);
    water = mix(water, vec3(0.82, 0.93, 1.0), wash * 0.6);
    a = max(a, wash * 0.7);
    o_colour = vec4(mix(picture * mix(vec3(1.0), _DepthColorB.rgb * 1.5, 0.35) * light, water, a), 1.0);
}
