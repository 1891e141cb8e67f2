#pragma once
// A collider made of a mesh's triangles. Static and kinematic mesh colliders keep every
// triangle, and ray hits on them report the texture coordinate at the hit. On a body that is not
// kinematic the mesh is replaced by the convex hull of its points (moving triangle soups do not
// collide reliably), and hits report no texture coordinate.

#include <memory>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsMesh.h"

namespace eng {

class MeshCollider : public Collider {
public:
    // Shared, read-only; give a new mesh to change it. Null or empty: no shape.
    std::shared_ptr<const PhysicsMesh> mesh() const { return mesh_; }
    void setMesh(const std::shared_ptr<const PhysicsMesh>& mesh);

    void describe(ShapeDesc& out, const Vec3& scale) const override;

private:
    std::shared_ptr<const PhysicsMesh> mesh_;
};

}  // namespace eng
