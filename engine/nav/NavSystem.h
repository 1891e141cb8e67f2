#pragma once
// The navigation system: builds the active scene's navigation mesh from its mesh sources (and any
// geometry providers) when the scene has loaded, rebuilds it at the start of a frame after sources
// changed, and moves every agent at the start of each frame.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/nav/NavMesh.h"

namespace eng {

class NavAgent;

class NavSystem : public EngineSystem {
public:
    // Adds the system on the first call.
    static NavSystem& install(Engine& engine);
    explicit NavSystem(Engine& engine);
    ~NavSystem() override;

    NavMeshSettings settings;  // used at the next build

    // Adds geometry from elsewhere (terrain, level meshes) to every build.
    using GeometryProvider = std::function<void(Engine&, NavGeometry&)>;
    void addGeometryProvider(GeometryProvider provider);

    // Builds now from the active scene; false (one log line) when nothing walkable was found.
    bool rebuild();
    // Asks for a rebuild at the start of the next frame.
    void markDirty() { dirty_ = true; }
    // The current mesh; null before the first successful build.
    const NavMesh* mesh() const;

    void frameStart(Engine& engine) override;
    void sceneLoaded(Engine& engine, Scene& scene) override;

private:
    friend class NavAgent;
    Engine* engine_;
    std::unique_ptr<NavMesh> mesh_;
    std::vector<GeometryProvider> providers_;
    std::vector<NavAgent*> agents_;
    bool dirty_ = false;
};

}  // namespace eng
