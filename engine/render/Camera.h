#pragma once
// The camera component ("Camera"): draws the scene from its object's placement into its target
// texture, or the screen. Cameras draw every frame in the order of their depth; a disabled camera
// draws only when renderNow() is called (reflections).
//
// The world-to-camera matrix maps the world into the engine's camera space (x right, y up,
// z forward) and the projection maps that to GL clip space (ClipSpace.h). Both follow the
// object and the fields unless a behaviour sets them (an oblique projection for a mirror).

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Maths.h"

namespace eng {

class Engine;
class RenderSystem;
class RenderTarget;

enum class ClearFlags { Skybox, SolidColour, DepthOnly, Nothing };
// Depth: the camera also renders the depth of its opaque objects into a texture that its shaders
// read as eng_DepthTexture (soft water edges).
enum class DepthTextureMode { None, Depth };
// Only forward rendering exists; the flag records what a camera asks for.
enum class RenderingPath { Default, Forward };

struct Ray {
    Vec3 origin{0, 0, 0};
    Vec3 direction{0, 0, 1};  // unit length
};

class Camera : public Component {
public:
    ~Camera() override;

    float fieldOfView = 60.0f;  // vertical, degrees, 1..179
    float nearClip = 0.3f;  // metres, > 0
    float farClip = 1000.0f;  // metres, > nearClip
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the visible height in metres, orthographic only
    float depth = 0.0f;  // draw order among cameras, lower first
    ClearFlags clearFlags = ClearFlags::Skybox;
    Colour background{0.19f, 0.30f, 0.47f, 1.0f};  // clear colour, 0..1
    std::uint32_t cullingMask = 0xffffffffu;  // layers drawn, bit n = layer n
    Vec4 rect{0, 0, 1, 1};  // viewport x, y, width, height, 0..1 of the target from the bottom-left
    DepthTextureMode depthTextureMode = DepthTextureMode::None;
    float depthTextureScale = 1.0f;  // depth texture size as a share of the viewport, 0.25..1
    RenderingPath renderingPath = RenderingPath::Forward;
    std::shared_ptr<RenderTarget> targetTexture;  // null: the screen

    bool enabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; }
    // The culling mask as scene files write it: a number, -1 for every layer.
    long long cullingMaskValue() const { return cullingMask; }
    void setCullingMaskValue(long long v) { cullingMask = static_cast<std::uint32_t>(v & 0xffffffffLL); }

    // width / height; automatic (from the viewport) until set.
    float aspect() const;
    void setAspect(float a) { aspect_ = a > 0 ? a : 0; }
    void resetAspect() { aspect_ = 0; }

    Mat4 worldToCameraMatrix() const;
    void setWorldToCameraMatrix(const Mat4& m);
    void resetWorldToCameraMatrix() { customView_ = false; }
    Mat4 projectionMatrix() const;
    void setProjectionMatrix(const Mat4& m);
    void resetProjectionMatrix() { customProjection_ = false; }
    bool hasCustomProjection() const { return customProjection_; }
    // The projection the fields give (what reset returns to).
    Mat4 automaticProjection() const;

    // Viewport: x, y 0..1 from the bottom-left of the camera's rect; z = metres in front of the
    // camera. Screen points are the same in pixels of the target.
    Vec3 worldToViewportPoint(const Vec3& world) const;
    Vec3 viewportToWorldPoint(const Vec3& viewport) const;
    Vec3 worldToScreenPoint(const Vec3& world) const;
    Vec3 screenToWorldPoint(const Vec3& screen) const;
    Ray viewportPointToRay(const Vec2& viewport) const;
    Ray screenPointToRay(const Vec2& screen) const;

    // Pixels of the camera's viewport in its target (or the screen).
    int pixelWidth() const;
    int pixelHeight() const;

    // Draws this camera at once into its target (or the screen), whether enabled or not.
    void renderNow();

    // The first enabled camera on an active object tagged "MainCamera", or null.
    static Camera* main(Engine& engine);

    // ---- Renderer use ------------------------------------------------------------------------
    void setSystem(RenderSystem* s) { system_ = s; }
    // Target size in pixels (the screen when there is no target).
    void targetSize(int& w, int& h) const;

protected:
    void onAttached() override;
    void onDetached() override;

private:
    bool enabled_ = true;
    float aspect_ = 0;  // 0: automatic
    bool customView_ = false;
    bool customProjection_ = false;
    Mat4 view_{1.0f};
    Mat4 projection_{1.0f};
    RenderSystem* system_ = nullptr;
};

}  // namespace eng
