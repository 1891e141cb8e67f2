#pragma once
// The mesh renderer component ("MeshRenderer"): draws a mesh with a material at its object's
// placement, on its object's layer.
//
// The shared material may be used by many renderers; material() makes (once) an instance for
// this renderer alone, so changing it touches no other object.

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/core/Component.h"
#include "engine/render/Bounds.h"

namespace eng {

class Material;
class Mesh;
class RenderSystem;

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    ~MeshRenderer() override;

    std::shared_ptr<Mesh> mesh;  // null draws nothing

    bool enabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; }

    const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
    void setSharedMaterial(const std::shared_ptr<Material>& m);
    // This renderer's own copy of the shared material, made on first use.
    const std::shared_ptr<Material>& material();
    // The object's layer, 0..31.
    int layer() const;

    // Inside the view of some camera in the last frame drawn (or already in the frame being drawn).
    // Headless runs answer it too.
    bool isVisible() const;
    // The mesh bounds placed in the world; empty at the object's position without a mesh.
    Bounds worldBounds() const;
    // A world-space box that culling and worldBounds() take in place of the placed mesh bounds,
    // for renderers that rebuild their vertices just before drawing (particles).
    void setBoundsOverride(const Bounds& world) { boundsOverride_ = world; }
    void clearBoundsOverride() { boundsOverride_.reset(); }
    const std::optional<Bounds>& boundsOverride() const { return boundsOverride_; }

    // ---- Renderer use ------------------------------------------------------------------------
    void setSystem(RenderSystem* s) { system_ = s; }
    void markSeen(std::uint64_t stamp) { lastSeen_ = stamp; }

protected:
    void onAttached() override;
    void onDetached() override;

private:
    bool enabled_ = true;
    bool instanced_ = false;
    std::shared_ptr<Material> material_;
    std::optional<Bounds> boundsOverride_;
    std::uint64_t lastSeen_ = 0;
    RenderSystem* system_ = nullptr;
};

}  // namespace eng
