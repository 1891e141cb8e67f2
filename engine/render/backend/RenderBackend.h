#pragma once
// What the render system hands a backend: one pass per camera (or depth pre-pass) with its
// sorted, culled draws and the lights they use. The GL backend draws them; the null backend
// drops them, so that headless runs keep culling, visibility and render hooks.

#include <array>
#include <cstdint>
#include <span>

#include "engine/core/Maths.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSettings.h"

namespace eng {

class Material;
class Mesh;
class MeshRenderer;
class RenderTarget;
class Shader;
class ShaderGlobals;
class Texture;

// A light of the pass as the shaders read it.
struct PassLight {
    Vec4 position{0, 0, 0, 0};  // xyz: world position; w: 0 directional, 1 point, 2 spot
    Vec4 direction{0, 0, 1, -1};  // xyz: where it shines (unit); w: cookie slot, set per draw
    Vec4 colour{0, 0, 0, 0};  // rgb: colour × intensity; a: range in metres
    Vec4 spot{-2, -2, 0, 0};  // x: cos of the half cone angle; y: cos where the edge fade ends; z: 1 / tan(half angle)
    Vec4 right{1, 0, 0, 0};  // xyz: the light's right axis, orienting its cookie
    const Texture* cookie = nullptr;
};

struct DrawItem {
    const MeshRenderer* renderer = nullptr;
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    const Shader* shader = nullptr;
    Mat4 objectToWorld{1.0f};
    int queue = 0;
    float distance = 0;  // squared metres from the camera to the bounds centre, for sorting
    int order = 0;  // position among the pass's visible renderers; breaks ties deterministically
    int lightCount = 0;
    std::array<std::uint16_t, kMaxObjectLights> lights{};  // indices into PassInfo::lights
};

struct PassInfo {
    const RenderTarget* target = nullptr;  // null: the screen
    int viewportX = 0, viewportY = 0, viewportW = 1, viewportH = 1;  // pixels from the bottom-left
    ClearFlags clear = ClearFlags::SolidColour;
    Colour background{0, 0, 0, 1};
    const Material* skybox = nullptr;  // drawn first when clearing to the sky box
    Mat4 view{1.0f}, projection{1.0f}, viewProjection{1.0f};
    Vec3 cameraPosition{0, 0, 0};
    Vec4 clipPlanes{0.3f, 1000.0f, 0.001f, 0};  // near, far, 1 / far, 1 when orthographic
    bool invertCulling = false;
    bool depthOnly = false;  // a depth pre-pass: no colour, opaque draws only
    const Texture* depthTexture = nullptr;  // eng_DepthTexture of this pass
    std::span<const PassLight> lights;
    const ShaderGlobals* globals = nullptr;
    const RenderSettings* settings = nullptr;
    float time = 0;  // scaled seconds since start
    float deltaTime = 0;
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    // False for the null backend.
    virtual bool drawsPixels() const = 0;
    virtual int screenWidth() const = 0;
    virtual int screenHeight() const = 0;
    virtual void setScreenSize(int w, int h) = 0;
    virtual void beginFrame() {}
    virtual void pass(const PassInfo& pass, std::span<const DrawItem> items) = 0;
    // Leaves the screen bound with its full viewport, cleared when clear is set.
    virtual void bindScreen(bool clear) = 0;
    // Stretches a target's colour over the whole screen (filtered), as the screen's picture.
    virtual void showOnScreen(const RenderTarget&) {}
    // Pixels of a target (null: the screen), bottom row first; empty when nothing can be read.
    virtual Image readPixels(const RenderTarget* target) = 0;
    virtual void present() {}
    // Other GL code ran: forget every cached state.
    virtual void invalidateState() {}
    // A shader was made; a GPU backend compiles it now so errors show at load.
    virtual void shaderMade(const Shader&) {}
    // Whether the shader samples the pass's depth texture; a camera's depth pre-pass is skipped
    // when nothing it draws does.
    virtual bool readsDepthTexture(const Shader&) { return true; }
};

}  // namespace eng
