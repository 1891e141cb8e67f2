#pragma once
// The particle renderer component ("ParticleRenderer"): draws the live particles of the particle
// system on its object as quads with a material. It draws through a MeshRenderer on the same
// object (adding one on creation when there is none) and owns that renderer's mesh and material:
// after every simulation step it sets the renderer's bounds around the live particles, so
// culling sees them wherever they have flown, and just before each camera draws it rebuilds the
// quads to face that camera.
//
// Without a material it draws with the alpha-blended particle shader "Particles/AlphaBlended"
// ("Particles/Additive" is the other default one).

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/fx/ParticleBillboards.h"

namespace eng {

class Material;
class Mesh;
class MeshRenderer;
class ParticleSystem;

enum class ParticleSortMode { None = 0, Distance = 1 };
enum class ParticleRenderMode { Billboard = 0, HorizontalBillboard = 1, VerticalBillboard = 2 };

class ParticleRenderer : public Behaviour {
public:
    ParticleRenderer();
    ~ParticleRenderer() override;

    // ---- Designer fields ------------------------------------------------------------------
    std::shared_ptr<Material> material;  // null: the default alpha-blended particle material
    // 0: oldest particle first, so the newest draw on top; 1: farthest from the camera first.
    ParticleSortMode sortMode = ParticleSortMode::None;
    // 0: quads face the camera; 1: quads lie flat facing up (foam, ripples); 2: quads stand
    // upright and turn about the vertical towards the camera.
    ParticleRenderMode renderMode = ParticleRenderMode::Billboard;

    // The renderer it draws through (the object's first MeshRenderer); null before creation.
    MeshRenderer* meshRenderer() const;
    // The quads as last built, in the object's space.
    const Mesh& mesh() const { return *mesh_; }

    void onCreate() override;
    void onDisabled() override;
    void onWillDraw(Camera& camera) override;

protected:
    void onAttached() override;
    void onDetached() override;

private:
    friend class ParticleRendering;
    // After the simulation step: bounds, material and whether there is anything to draw.
    void refresh();
    ParticleSystem* particleSystem();
    const std::shared_ptr<Material>& wantedMaterial();

    std::shared_ptr<Mesh> mesh_;
    std::shared_ptr<Material> applied_;
    std::shared_ptr<Material> default_;
    BillboardMesh quads_;
    bool warnedNoSystem_ = false;
};

}  // namespace eng
