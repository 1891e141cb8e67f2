#pragma once
// Scene-wide look that behaviours change while playing: the sky, ambient light, fog and how many
// per-pixel lights an object gets.

#include <memory>

#include "engine/core/Maths.h"

namespace eng {

class Material;

enum class FogMode { Linear, Exponential, ExponentialSquared };
enum class ColourSpace { Gamma, Linear };

// Lights one draw can take at most (the size of the shaders' light arrays).
inline constexpr int kMaxObjectLights = 32;

struct RenderSettings {
    std::shared_ptr<Material> skybox;  // drawn by cameras that clear to the sky box; null: background colour
    Colour ambient{0.2f, 0.2f, 0.2f, 1.0f};  // light reaching every surface, linear 0..1 per channel
    bool fog = false;
    FogMode fogMode = FogMode::ExponentialSquared;
    Colour fogColour{0.5f, 0.5f, 0.5f, 1.0f};
    float fogDensity = 0.01f;  // per metre, for the exponential modes, >= 0
    float fogStart = 0.0f;  // metres from the camera where linear fog begins
    float fogEnd = 300.0f;  // metres where linear fog is full
    // Point and spot lights per object, 0..kMaxObjectLights; the brightest directional light
    // comes on top of these.
    int pixelLightCount = 8;
    // The 3D view's resolution as a fraction of the screen's in each direction, kMinRenderScale..1:
    // below 1 the cameras that draw to the screen draw into a smaller picture, which is stretched
    // over the screen before the UI, drawn at the screen's own resolution, goes on top. The lever
    // of last resort when the pixels cost more than a frame has.
    float renderScale = 1;
};

inline constexpr float kMinRenderScale = 0.4f;

}  // namespace eng
