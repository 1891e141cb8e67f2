/*
 * Draws the scene from a mirrored viewpoint for a camera about to see the plane, and puts the
 * picture on the plane's material. onWillDraw runs the whole pass: CreateMirrorObjects supplies
 * the texture and a hidden camera, UpdateCameraModes copies the viewer's lens settings, and the
 * matrix functions mirror the view and clip it at the plane. The pass changes render settings that
 * are shared with other drawing, so it sets them back once the hidden camera has drawn. The hidden
 * cameras belong to this class, which destroys them when their viewer goes or the mirror is
 * disabled.
 */
#include "water/Undalia_reflectionMirror.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Skybox.h"
#include "water/UndaliaModule.h"

namespace water {

bool Undalia_reflectionMirror::s_InsideRendering = false;

namespace {
float sgn(float v) { return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f); }
}  // namespace

eng::Mat4 Undalia_reflectionMirror::CalculateReflectionMatrix(const eng::Vec4& p) {
    // glm is column-major: m[column][row].
    eng::Mat4 r(1.0f);
    r[0][0] = 1 - 2 * p.x * p.x; r[1][0] = -2 * p.x * p.y;    r[2][0] = -2 * p.x * p.z;    r[3][0] = -2 * p.x * p.w;
    r[0][1] = -2 * p.y * p.x;    r[1][1] = 1 - 2 * p.y * p.y; r[2][1] = -2 * p.y * p.z;    r[3][1] = -2 * p.y * p.w;
    r[0][2] = -2 * p.z * p.x;    r[1][2] = -2 * p.z * p.y;    r[2][2] = 1 - 2 * p.z * p.z; r[3][2] = -2 * p.z * p.w;
    r[0][3] = 0;                 r[1][3] = 0;                 r[2][3] = 0;                 r[3][3] = 1;
    return r;
}

eng::Mat4 Undalia_reflectionMirror::CalculateObliqueMatrix(const eng::Mat4& projection, const eng::Vec4& plane) {
    eng::Mat4 p = projection;
    // The point q is the view-space corner of the far plane on the side the clip plane's normal
    // points to. A zero component takes the middle of that side.
    const eng::Vec4 q = glm::inverse(p) * eng::Vec4(sgn(plane.x), sgn(plane.y), 1.0f, 1.0f);
    const eng::Vec4 c = plane * (2.0f / glm::dot(plane, q));
    // Only the z row changes, so x, y and w project as before. Afterwards z + w equals dot(c, v),
    // which is 0 on the clip plane, where z = -w is the near limit. At q it is 2 with w = 1, so z
    // = 1 and that corner stays on the far plane.
    for (int col = 0; col < 4; ++col) p[col][2] = c[col] - p[col][3];
    return p;
}

eng::Vec4 Undalia_reflectionMirror::CameraSpacePlane(const eng::Mat4& worldToCamera, const eng::Vec3& pos,
                                                     const eng::Vec3& normal, float sideSign) const {
    const eng::Vec3 offsetPos = pos + normal * m_ClipPlaneOffset;
    const eng::Vec3 cpos = eng::Vec3(worldToCamera * eng::Vec4(offsetPos, 1.0f));
    // With w = 0 the view's translation leaves the direction alone. A sideSign of -1 would keep
    // the other side of the plane.
    const eng::Vec3 cnormal = glm::normalize(eng::Vec3(worldToCamera * eng::Vec4(normal, 0.0f))) * sideSign;
    return {cnormal, -glm::dot(cpos, cnormal)};
}

void Undalia_reflectionMirror::onWillDraw(eng::Camera& current) {
    if (!isActiveAndEnabled()) return;
    if (s_InsideRendering) return;
    // These early returns must stay ahead of setting s_InsideRendering, since nothing would clear
    // the flag after them and no mirror would draw again.
    eng::RenderSystem* rs = eng::RenderSystem::of(engine());
    if (!rs) return;
    s_InsideRendering = true;

    eng::Camera* reflectionCamera = CreateMirrorObjects(current);
    const eng::Vec3 pos = transform().position();
    const eng::Vec3 normal = transform().up();

    const int oldPixelLightCount = rs->settings().pixelLightCount;
    if (m_DisablePixelLights) rs->settings().pixelLightCount = 0;

    UpdateCameraModes(current, *reflectionCamera);

    // This is the same shifted plane that CameraSpacePlane builds, so the scene is mirrored and
    // clipped at one height. For a plane at y = 2 facing up with an offset of 0.07, d is -2.07.
    const float d = -glm::dot(normal, pos) - m_ClipPlaneOffset;
    const eng::Mat4 reflection = CalculateReflectionMatrix({normal, d});
    const eng::Vec3 oldPos = current.transform().position();
    const eng::Vec3 newPos = eng::Vec3(reflection * eng::Vec4(oldPos, 1.0f));
    // The reflection stands on the right so that world points are mirrored first and then seen by
    // the viewing camera. The clip plane below is computed from this matrix, so it has to be set
    // first.
    reflectionCamera->setWorldToCameraMatrix(current.worldToCameraMatrix() * reflection);

    const eng::Vec4 clipPlane = CameraSpacePlane(reflectionCamera->worldToCameraMatrix(), pos, normal, 1.0f);
    reflectionCamera->setProjectionMatrix(CalculateObliqueMatrix(current.projectionMatrix(), clipPlane));

    reflectionCamera->cullingMask = m_ReflectLayers & ~kWaterLayerMask;
    reflectionCamera->targetTexture = m_ReflectionTexture;
    // A reflection reverses the winding of triangles. Without inverted culling the hidden camera
    // would drop front faces and show back faces.
    rs->setInvertCulling(true);
    eng::Transform& rt = reflectionCamera->transform();
    rt.setPosition(newPos);
    const eng::Vec3 euler = current.transform().eulerAngles();
    rt.setEulerAngles({0, euler.y, euler.z});
    reflectionCamera->renderNow();
    rt.setPosition(oldPos);
    rs->setInvertCulling(false);

    if (auto* r = object().get<eng::MeshRenderer>(); r && r->sharedMaterial())
        r->sharedMaterial()->setTexture("_ReflectionTex", m_ReflectionTexture);

    if (m_DisablePixelLights) rs->settings().pixelLightCount = oldPixelLightCount;
    s_InsideRendering = false;
    m_hasRendered = true;
}

eng::Camera* Undalia_reflectionMirror::CreateMirrorObjects(eng::Camera& current) {
    // The requested size is remembered as set, not as clamped, so a size of 0 gives a 1 x 1
    // texture once instead of a new one at each draw.
    if (!m_ReflectionTexture || m_OldReflectionTextureSize != m_TextureSize) {
        const int size = m_TextureSize > 0 ? m_TextureSize : 1;
        m_ReflectionTexture = std::make_shared<eng::RenderTarget>(size, size, 16);
        m_ReflectionTexture->name = "__MirrorReflection" + std::to_string(object().id());
        m_OldReflectionTextureSize = m_TextureSize;
    }
    forgetGoneCameras();
    auto it = m_ReflectionCameras.find(current.id());
    if (it != m_ReflectionCameras.end()) {
        if (eng::Camera* cam = it->second.reflection) return cam;
        m_ReflectionCameras.erase(it);  // its camera was taken away: make another
    }

    const std::string name = "Mirror Refl Camera id" + std::to_string(object().id()) + " for " +
                             std::to_string(current.object().id());
    eng::SceneObject* go = engine().createObject(name);
    eng::Camera* cam = go->add<eng::Camera>();
    go->add<eng::Skybox>();
    // Disabled, the camera draws only when onWillDraw calls renderNow on it.
    cam->setEnabled(false);
    go->transform().setPosition(transform().position());
    go->transform().setRotation(transform().rotation());
    m_ReflectionCameras[current.id()] = {&current, cam};
    return cam;
}

void Undalia_reflectionMirror::UpdateCameraModes(const eng::Camera& src, eng::Camera& dest) const {
    dest.clearFlags = src.clearFlags;
    dest.background = src.background;
    dest.renderingPath = eng::RenderingPath::Forward;
    // A viewer that clears to its skybox but has no sky material switches the copy's skybox off,
    // so a material from an earlier draw does not linger.
    if (src.clearFlags == eng::ClearFlags::Skybox) {
        const eng::Skybox* sky = src.object().get<eng::Skybox>();
        eng::Skybox* mysky = dest.object().get<eng::Skybox>();
        if (mysky) {
            if (sky && sky->material) {
                mysky->setEnabled(true);
                mysky->material = sky->material;
            } else {
                mysky->setEnabled(false);
            }
        }
    }
    dest.farClip = src.farClip;
    dest.nearClip = src.nearClip;
    dest.orthographic = src.orthographic;
    dest.fieldOfView = src.fieldOfView;
    dest.setAspect(src.aspect());
    dest.orthographicSize = src.orthographicSize;
}

void Undalia_reflectionMirror::onDisabled() {
    if (auto* r = object().get<eng::MeshRenderer>(); r && r->sharedMaterial() && m_ReflectionTexture)
        r->sharedMaterial()->setTexture("_ReflectionTex", nullptr);
    m_ReflectionTexture.reset();
    m_OldReflectionTextureSize = 0;
    for (auto& [id, entry] : m_ReflectionCameras)
        if (eng::Camera* reflection = entry.reflection) engine().destroy(reflection->object());
    m_ReflectionCameras.clear();
}

void Undalia_reflectionMirror::onLateFrame() {
    // Objects came or went: a viewing camera may be among them.
    if (engine().structureVersion() == seenStructure_) return;
    seenStructure_ = engine().structureVersion();
    forgetGoneCameras();
}

void Undalia_reflectionMirror::forgetGoneCameras() {
    for (auto it = m_ReflectionCameras.begin(); it != m_ReflectionCameras.end();) {
        // The reference tests false once the viewing camera is gone. The iterator moves on only
        // for kept entries, because erase already returns the next one.
        if (it->second.viewing) {
            ++it;
            continue;
        }
        if (eng::Camera* reflection = it->second.reflection) engine().destroy(reflection->object());
        it = m_ReflectionCameras.erase(it);
    }
}

void Undalia_reflectionMirror::describe(eng::TypeBuilder<Undalia_reflectionMirror>& type) {
    type.field("m_DisablePixelLights", &Undalia_reflectionMirror::m_DisablePixelLights)
        .field("m_TextureSize", &Undalia_reflectionMirror::m_TextureSize)
        .field("m_ClipPlaneOffset", &Undalia_reflectionMirror::m_ClipPlaneOffset)
        .field("m_ReflectLayers", &Undalia_reflectionMirror::m_ReflectLayers)
        .field("m_OldReflectionTextureSize", &Undalia_reflectionMirror::m_OldReflectionTextureSize)
        .field("m_hasRendered", &Undalia_reflectionMirror::m_hasRendered)
        .field("m_ReflectionDistance", &Undalia_reflectionMirror::m_ReflectionDistance)
        .field("m_doRender", &Undalia_reflectionMirror::m_doRender);
}

}  // namespace water
