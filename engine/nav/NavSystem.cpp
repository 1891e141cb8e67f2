/*
 * Keeps one navigation mesh for the active scene and steps the agents on it. Sources, providers
 * and agents register themselves or set the dirty flag; the mesh is rebuilt on scene load or at
 * frame start, before agents move, so that they plan on current geometry.
 */
#include "engine/nav/NavSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshSource.h"

namespace eng {

NavSystem& NavSystem::install(Engine& engine) {
    if (auto* s = engine.system<NavSystem>()) return *s;
    return *engine.addSystem(std::make_unique<NavSystem>(engine));
}

NavSystem::NavSystem(Engine& engine) : engine_(&engine) {}

// Agents may outlive the system; clearing their pointer stops them from using it when they detach.
NavSystem::~NavSystem() {
    for (NavAgent* a : agents_) a->system_ = nullptr;
}

void NavSystem::addGeometryProvider(GeometryProvider provider) {
    if (provider) providers_.push_back(std::move(provider));
    dirty_ = true;
}

const NavMesh* NavSystem::mesh() const { return mesh_ && mesh_->ready() ? mesh_.get() : nullptr; }

bool NavSystem::rebuild() {
    // Cleared before building, so a failed build is not repeated each frame but waits for the next
    // change.
    dirty_ = false;
    NavGeometry geometry;
    std::vector<NavMeshSource*> sources;
    for (const auto& root : engine_->activeScene().roots()) root->getAllInChildren<NavMeshSource>(sources);
    for (NavMeshSource* s : sources) s->gather(geometry);
    for (auto& p : providers_) p(*engine_, geometry);
    if (geometry.triangleCount() == 0) {
        // A scene without navigation is normal; it simply has no mesh.
        mesh_.reset();
        return false;
    }
    auto mesh = std::make_unique<NavMesh>();
    std::string error;
    if (!mesh->build(geometry, settings, error)) {
        logWarning("navigation: scene '" + engine_->activeScene().name() + "': " + error + "; agents stand still");
        mesh_.reset();
        return false;
    }
    mesh_ = std::move(mesh);
    return true;
}

void NavSystem::sceneLoaded(Engine&, Scene&) {
    if (dirty_) rebuild();
}

void NavSystem::frameStart(Engine& engine) {
    if (dirty_) rebuild();
    const float dt = engine.time().frameDuration();
    // Steps through a copy, so agents that attach or detach meanwhile do not invalidate the loop.
    auto agents = agents_;
    for (NavAgent* a : agents)
        if (a->isActiveAndEnabled()) a->step(dt);
}

}  // namespace eng
