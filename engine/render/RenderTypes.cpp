/*
 * Fills the engine's Registry with the renderer's four component types, tying each designer name
 * to a data member or to a getter and setter pair. Scene files refer to the quoted names, so
 * renaming one here cuts it off from the scenes that already use it, while the C++ member behind
 * it can change freely.
 */
#include "engine/render/RenderTypes.h"

#include "engine/core/Registry.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Skybox.h"
#include "engine/render/Texture2D.h"

namespace eng {

void registerRenderTypes() {
    Registry& r = Registry::get();
    // property() entries go through the accessors, so whatever a setter does besides storing also
    // happens when the value is set through the registry; field() entries name the member itself.
    r.add<Camera>("Camera")
        .property("enabled", &Camera::enabled, &Camera::setEnabled)
        .field("fieldOfView", &Camera::fieldOfView)
        .field("nearClip", &Camera::nearClip)
        .field("farClip", &Camera::farClip)
        .field("orthographic", &Camera::orthographic)
        .field("orthographicSize", &Camera::orthographicSize)
        .field("depth", &Camera::depth)
        .field("clearFlags", &Camera::clearFlags)
        .field("background", &Camera::background)
        .property("cullingMask", &Camera::cullingMaskValue, &Camera::setCullingMaskValue)
        .field("rect", &Camera::rect)
        .field("depthTextureMode", &Camera::depthTextureMode)
        .field("depthTextureScale", &Camera::depthTextureScale)
        .field("renderingPath", &Camera::renderingPath)
        .field("targetTexture", &Camera::targetTexture);
    r.add<Light>("Light")
        .property("enabled", &Light::enabled, &Light::setEnabled)
        .field("type", &Light::type)
        .field("colour", &Light::colour)
        .field("intensity", &Light::intensity)
        .field("range", &Light::range)
        .field("spotAngle", &Light::spotAngle)
        .field("cookie", &Light::cookie)
        .property("cullingMask", &Light::cullingMaskValue, &Light::setCullingMaskValue);
    // The designer name is "material", but the accessors bound to it are those of the shared
    // material.
    r.add<MeshRenderer>("MeshRenderer")
        .property("enabled", &MeshRenderer::enabled, &MeshRenderer::setEnabled)
        .field("mesh", &MeshRenderer::mesh)
        .property("material", &MeshRenderer::sharedMaterial, &MeshRenderer::setSharedMaterial);
    r.add<Skybox>("Skybox")
        .property("enabled", &Skybox::enabled, &Skybox::setEnabled)
        .field("material", &Skybox::material);
}

}  // namespace eng
