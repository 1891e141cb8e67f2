/*
 * Ties a mesh renderer's life to the render system's list: attaching joins it, and detaching or
 * destruction leaves it, so the system holds no pointer to a dead renderer.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"

namespace eng {

MeshRenderer::~MeshRenderer() {
    if (system_) system_->remove(this);
}

void MeshRenderer::onAttached() {
    if (RenderSystem* rs = RenderSystem::of(engine())) rs->add(this);
}

void MeshRenderer::onDetached() {
    if (system_) system_->remove(this);
}

void MeshRenderer::setSharedMaterial(const std::shared_ptr<Material>& m) {
    material_ = m;
    // The next material() call clones again, so the newly shared material stays untouched.
    instanced_ = false;
}

const std::shared_ptr<Material>& MeshRenderer::material() {
    if (!instanced_) {
        // Without a shared material the instance starts as a default one.
        material_ = material_ ? material_->clone() : std::make_shared<Material>();
        instanced_ = true;
    }
    return material_;
}

int MeshRenderer::layer() const { return object().layer(); }

bool MeshRenderer::isVisible() const { return system_ && system_->seenRecently(lastSeen_); }

Bounds MeshRenderer::worldBounds() const {
    if (boundsOverride_) return *boundsOverride_;
    if (!mesh) return {transform().position(), Vec3(0)};
    return mesh->bounds().transformed(transform().localToWorld());
}

}  // namespace eng
