#include "engine/fx/render/ParticleRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"

namespace eng {

// Culling happens before the render hooks, and the particles move in the frame's render hook at
// the simulation's order, so the bounds are set between the two.
class ParticleRendering : public EngineSystem {
public:
    static ParticleRendering& install(Engine& engine) {
        if (auto* s = engine.system<ParticleRendering>()) return *s;
        return *engine.addSystem(std::make_unique<ParticleRendering>());
    }
    void render(Engine&) override {
        for (ParticleRenderer* r : renderers)
            if (r->isActiveAndEnabled()) r->refresh();
    }
    int order() const override { return -70; }  // after the particle simulation (-80), before drawing (100)

    std::vector<ParticleRenderer*> renderers;
};

namespace {

const char* const kDefaultShader = "Particles/AlphaBlended";

// v with no vertical part, unit length; zero when v is (nearly) vertical.
Vec3 flat(const Vec3& v) {
    const Vec3 f{v.x, 0, v.z};
    const float len = glm::length(f);
    return len > 1e-4f ? f / len : Vec3(0);
}

}  // namespace

ParticleRenderer::ParticleRenderer() : mesh_(std::make_shared<Mesh>()) { mesh_->name = "particles"; }

ParticleRenderer::~ParticleRenderer() = default;

void ParticleRenderer::onAttached() { ParticleRendering::install(engine()).renderers.push_back(this); }

void ParticleRenderer::onDetached() {
    if (auto* s = engine().system<ParticleRendering>()) std::erase(s->renderers, this);
}

MeshRenderer* ParticleRenderer::meshRenderer() const { return object().get<MeshRenderer>(); }

ParticleSystem* ParticleRenderer::particleSystem() {
    ParticleSystem* ps = object().get<ParticleSystem>();
    if (!ps && !warnedNoSystem_) {
        warnedNoSystem_ = true;
        logWarning("ParticleRenderer on '" + object().path() + "' has no ParticleSystem beside it; it draws nothing");
    }
    return ps;
}

void ParticleRenderer::onCreate() {
    // A copied or loaded object brings its renderer along (a copy's holds the original's quads);
    // only a fresh one needs it made. Nothing is drawn until the first refresh finds particles.
    MeshRenderer* mr = meshRenderer();
    if (!mr) mr = object().add<MeshRenderer>();
    mr->mesh = nullptr;
}

void ParticleRenderer::onDisabled() {
    if (MeshRenderer* mr = meshRenderer(); mr && mr->mesh == mesh_) mr->mesh = nullptr;
}

const std::shared_ptr<Material>& ParticleRenderer::wantedMaterial() {
    if (material) return material;
    if (!default_) {
        if (RenderSystem* rs = RenderSystem::of(engine())) {
            default_ = std::make_shared<Material>(rs->findShader(kDefaultShader));
            default_->name = "default particles";
        }
    }
    return default_;
}

void ParticleRenderer::refresh() {
    MeshRenderer* mr = meshRenderer();
    if (!mr) return;
    ParticleSystem* ps = particleSystem();
    if (!ps || ps->particles().empty()) {
        // A renderer without a mesh is left out before culling: no hook, no draw.
        mr->mesh = nullptr;
        mr->setBoundsOverride({transform().position(), Vec3(0)});
        return;
    }
    const bool local = !ps->worldSpace;
    const Mat4 toWorld = local ? transform().localToWorld() : Mat4(1.0f);
    Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (const Particle& p : ps->particles()) {
        const Vec3 c = local ? Vec3(toWorld * Vec4(p.position, 1.0f)) : p.position;
        // However a quad turns, its corners stay within half its diagonal of the centre.
        const float reach = std::abs(p.size * ps->drawnSizeFactor(p)) * 0.70710678f;
        lo = glm::min(lo, c - Vec3(reach));
        hi = glm::max(hi, c + Vec3(reach));
    }
    mr->setBoundsOverride(Bounds::fromMinMax(lo, hi));
    mr->mesh = mesh_;
    const std::shared_ptr<Material>& want = wantedMaterial();
    if (want != applied_) {
        mr->setSharedMaterial(want);
        applied_ = want;
    }
}

void ParticleRenderer::onWillDraw(Camera& camera) {
    MeshRenderer* mr = meshRenderer();
    if (!mr || mr->mesh != mesh_) return;
    ParticleSystem* ps = particleSystem();
    quads_.clear();
    const Mat4 toWorld = transform().localToWorld();
    const float det = glm::determinant(toWorld);
    if (ps && std::isfinite(det) && std::abs(det) > 1e-12f) {
        // The camera's axes from its view matrix, so mirrored and custom views face right too.
        const Mat4 camToWorld = glm::inverse(camera.worldToCameraMatrix());
        const Vec3 camRight = glm::normalize(Vec3(camToWorld[0]));
        const Vec3 camUp = glm::normalize(Vec3(camToWorld[1]));
        const Vec3 eye = Vec3(camToWorld[3]);
        Vec3 right = camRight, up = camUp;
        switch (renderMode) {
            case ParticleRenderMode::Billboard: break;
            case ParticleRenderMode::HorizontalBillboard:
                right = axis::right;
                up = axis::forward;
                break;
            case ParticleRenderMode::VerticalBillboard:
                up = axis::up;
                right = flat(camRight);
                // A camera rolled onto its side: its up axis is the level one.
                if (right == Vec3(0)) right = flat(camUp);
                break;
        }
        buildBillboards(*ps, right, up, quads_, sortMode == ParticleSortMode::Distance ? &eye : nullptr);
    }
    // The renderer places the mesh with the object's matrix; the quads were built in the world.
    const Mat4 toLocal = quads_.vertices.empty() ? Mat4(1.0f) : glm::inverse(toWorld);
    std::vector<Vec3> positions(quads_.vertices.size());
    std::vector<Vec2> uvs(quads_.vertices.size());
    std::vector<Colour> colours(quads_.vertices.size());
    for (size_t i = 0; i < quads_.vertices.size(); ++i) {
        const BillboardVertex& v = quads_.vertices[i];
        positions[i] = Vec3(toLocal * Vec4(v.position, 1.0f));
        uvs[i] = v.uv;
        colours[i] = {v.colour.x, v.colour.y, v.colour.z, v.colour.w};
    }
    mesh_->setPositions(std::move(positions));
    mesh_->setUvs(std::move(uvs));
    mesh_->setColours(std::move(colours));
    mesh_->setIndices(quads_.indices);
}

}  // namespace eng
