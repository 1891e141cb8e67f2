/*
 * Derives a camera's view and projection matrices from its placement and fields, and converts
 * points between world, viewport and target pixels. Target size and rect give the pixel size,
 * which gives the automatic aspect and so the automatic projection. The conversions go through the
 * matrix getters, so a custom view or projection affects them too. Screen conversions wrap the
 * viewport ones with the rect's offset and scale.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/ClipSpace.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTarget.h"

namespace eng {

Camera::~Camera() {
    if (system_) system_->remove(this);
}

void Camera::onAttached() {
    if (RenderSystem* rs = RenderSystem::of(engine())) rs->add(this);
}

void Camera::onDetached() {
    if (system_) system_->remove(this);
}

void Camera::targetSize(int& w, int& h) const {
    if (targetTexture) {
        w = targetTexture->width();
        h = targetTexture->height();
    } else if (system_) {
        w = system_->screenWidth();
        h = system_->screenHeight();
    } else {
        // Without a target or a render system this size still gives aspect() and the screen
        // conversions non-zero divisors.
        w = 800;
        h = 480;
    }
}

int Camera::pixelWidth() const {
    int w = 0, h = 0;
    targetSize(w, h);
    // Rounds to the nearest pixel: 801 wide with rect.z 0.5 gives 401. The minimum of 1 keeps
    // aspect() from dividing by zero.
    return std::max(1, static_cast<int>(static_cast<float>(w) * rect.z + 0.5f));
}

int Camera::pixelHeight() const {
    int w = 0, h = 0;
    targetSize(w, h);
    return std::max(1, static_cast<int>(static_cast<float>(h) * rect.w + 0.5f));
}

float Camera::aspect() const {
    if (aspect_ > 0) return aspect_;
    return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

Mat4 Camera::worldToCameraMatrix() const {
    if (customView_) return view_;
    return ClipSpace::worldToCamera(transform().position(), transform().rotation());
}

void Camera::setWorldToCameraMatrix(const Mat4& m) {
    view_ = m;
    customView_ = true;
}

Mat4 Camera::automaticProjection() const {
    const float n = std::max(nearClip, 1e-4f);
    // Keeps the depth range from collapsing or inverting: near 0.3 with far 0.1 uses a far plane
    // of about 0.30003.
    const float f = std::max(farClip, n * 1.0001f);
    if (orthographic) return ClipSpace::orthographic(orthographicSize, aspect(), n, f);
    return ClipSpace::perspective(std::clamp(fieldOfView, 1.0f, 179.0f), aspect(), n, f);
}

Mat4 Camera::projectionMatrix() const { return customProjection_ ? projection_ : automaticProjection(); }

void Camera::setProjectionMatrix(const Mat4& m) {
    projection_ = m;
    customProjection_ = true;
}

Vec3 Camera::worldToViewportPoint(const Vec3& world) const {
    const Vec4 cam = worldToCameraMatrix() * Vec4(world, 1.0f);
    const Vec3 vp = ClipSpace::clipToViewport(projectionMatrix() * cam);
    // z is the camera-space distance, not clip depth, because viewportToWorldPoint expects metres
    // there.
    return {vp.x, vp.y, cam.z};
}

Vec3 Camera::viewportToWorldPoint(const Vec3& viewport) const {
    const Mat4 invP = glm::inverse(projectionMatrix());
    const Vec3 ndc = ClipSpace::viewportToNdc({viewport.x, viewport.y, 0.0f});
    // Unprojects both ends of the depth range, so perspective, orthographic and custom projections
    // share one path.
    Vec4 a = invP * Vec4(ndc.x, ndc.y, -1.0f, 1.0f);
    Vec4 b = invP * Vec4(ndc.x, ndc.y, 1.0f, 1.0f);
    a /= a.w;
    b /= b.w;
    // The point on the line through the near and far points at the asked distance.
    const float dz = b.z - a.z;
    // t is not clamped, so distances outside the clip range extrapolate. With planes at 0.3 and
    // 1000, z = 10 gives t = 9.7 / 999.7, about 0.0097.
    const float t = dz != 0 ? (viewport.z - a.z) / dz : 0.0f;
    const Vec4 cam = a + (b - a) * t;
    return Vec3(glm::inverse(worldToCameraMatrix()) * Vec4(Vec3(cam), 1.0f));
}

Vec3 Camera::worldToScreenPoint(const Vec3& world) const {
    int w = 0, h = 0;
    targetSize(w, h);
    const Vec3 vp = worldToViewportPoint(world);
    // With rect (0.5, 0, 0.5, 1) on an 800-pixel target, viewport x 0.5 lands at (0.5 + 0.25) *
    // 800 = 600.
    return {(rect.x + vp.x * rect.z) * static_cast<float>(w), (rect.y + vp.y * rect.w) * static_cast<float>(h), vp.z};
}

Vec3 Camera::screenToWorldPoint(const Vec3& screen) const {
    int w = 0, h = 0;
    targetSize(w, h);
    // Inverts worldToScreenPoint's mapping; a rect with no width yields 0 instead of a division by
    // zero.
    const float vx = rect.z > 0 ? (screen.x / static_cast<float>(w) - rect.x) / rect.z : 0.0f;
    const float vy = rect.w > 0 ? (screen.y / static_cast<float>(h) - rect.y) / rect.w : 0.0f;
    return viewportToWorldPoint({vx, vy, screen.z});
}

Ray Camera::viewportPointToRay(const Vec2& viewport) const {
    const Vec3 a = viewportToWorldPoint({viewport.x, viewport.y, nearClip});
    // A second point one metre deeper gives the direction under any projection; the ray starts at
    // the nearClip distance, not at the camera.
    const Vec3 b = viewportToWorldPoint({viewport.x, viewport.y, nearClip + 1.0f});
    const Vec3 d = b - a;
    const float len = glm::length(d);
    return {a, len > 0 ? d / len : transform().forward()};
}

Ray Camera::screenPointToRay(const Vec2& screen) const {
    int w = 0, h = 0;
    targetSize(w, h);
    const float vx = rect.z > 0 ? (screen.x / static_cast<float>(w) - rect.x) / rect.z : 0.0f;
    const float vy = rect.w > 0 ? (screen.y / static_cast<float>(h) - rect.y) / rect.w : 0.0f;
    return viewportPointToRay({vx, vy});
}

void Camera::renderNow() {
    if (RenderSystem* rs = system_ ? system_ : RenderSystem::of(engine())) rs->renderCamera(*this);
}

Camera* Camera::main(Engine& engine) {
    for (SceneObject* o : engine.findAllWithTag("MainCamera")) {
        if (!o->activeInHierarchy()) continue;
        // A tagged object without an enabled camera is passed over and the search goes on.
        if (Camera* c = o->get<Camera>(); c && c->enabled()) return c;
    }
    return nullptr;
}

}  // namespace eng
