/*
 * Feeds an object's triangles and box into the navigation geometry and marks the mesh for
 * rebuilding when the component comes or goes.
 */
#include "engine/nav/NavMeshSource.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavSystem.h"

namespace eng {

void NavMeshSource::gather(NavGeometry& out) const {
    const Mat4 toWorld = transform().localToWorld();
    if (!vertices.empty()) out.add(vertices, triangles, toWorld, walkable);
    if (box.x > 0 && box.y >= 0 && box.z > 0) out.addBox(box, toWorld, walkable);
}

void NavMeshSource::onAttached() { NavSystem::install(engine()).markDirty(); }

// Only looks the system up, so that detaching does not install a new one.
void NavMeshSource::onDetached() {
    if (auto* s = engine().system<NavSystem>()) s->markDirty();
}

}  // namespace eng
