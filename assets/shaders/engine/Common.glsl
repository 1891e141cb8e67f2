// The engine's own uniforms. The renderer fills each one a shader declares; unused ones cost
// nothing. Camera space is x right, y up, z forward.

uniform mat4 eng_ObjectToWorld;
uniform mat4 eng_WorldToObject;
uniform mat3 eng_NormalMatrix;      // object normals to world normals
uniform mat4 eng_View;              // world to camera
uniform mat4 eng_Projection;        // camera to clip
uniform mat4 eng_ViewProjection;
uniform mat4 eng_MVP;
uniform vec4 eng_CameraPosition;    // xyz: world position of the camera
uniform vec4 eng_Time;              // x: seconds (scaled), y: sin x, z: cos x, w: frame duration
uniform vec4 eng_ScreenSize;        // viewport width, height, 1 / width, 1 / height in pixels
uniform vec4 eng_ClipPlanes;        // near, far, 1 / far, 1 when orthographic
uniform vec4 eng_Ambient;           // rgb: ambient light
uniform vec4 eng_FogColour;
uniform vec4 eng_FogParams;         // x: 0 off, 1 linear, 2 exp, 3 exp2; y: density; z: start; w: end
uniform sampler2D eng_DepthTexture; // depth of the opaque scene, 0..1, when the camera asks for it
uniform sampler2D eng_SceneColour;  // the picture drawn so far in this pass (copied before the first draw that reads it)

#define ENG_MAX_LIGHTS 32
uniform int eng_LightCount;
uniform vec4 eng_LightPosition[ENG_MAX_LIGHTS];   // xyz: position; w: 0 directional, 1 point, 2 spot
uniform vec4 eng_LightDirection[ENG_MAX_LIGHTS];  // xyz: where the light shines; w: cookie slot or -1
uniform vec4 eng_LightColour[ENG_MAX_LIGHTS];     // rgb: colour × intensity; a: range
uniform vec4 eng_LightSpot[ENG_MAX_LIGHTS];       // x: cos half angle, y: cos of the fade's inner edge, z: 1 / tan(half angle)
uniform vec4 eng_LightRight[ENG_MAX_LIGHTS];      // xyz: the light's right axis (cookie orientation)
uniform sampler2D eng_LightCookie0;
uniform sampler2D eng_LightCookie1;
uniform sampler2D eng_LightCookie2;
uniform sampler2D eng_LightCookie3;

// Linear depth in metres from a depth-texture value (perspective cameras).
float eng_LinearDepth(float d) {
    float n = eng_ClipPlanes.x, f = eng_ClipPlanes.y;
    float z = d * 2.0 - 1.0;
    return 2.0 * n * f / (f + n - z * (f - n));
}
