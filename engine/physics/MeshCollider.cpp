/*
 * Passes the backend the shared mesh itself, with the signed scale beside it instead of scaled
 * points.
 */
#include "engine/physics/MeshCollider.h"

namespace eng {

void MeshCollider::setMesh(const std::shared_ptr<const PhysicsMesh>& mesh) {
    mesh_ = mesh;
    shapeChanged();
}

void MeshCollider::describe(ShapeDesc& out, const Vec3& scale) const {
    out.kind = ShapeDesc::Kind::Mesh;
    out.mesh = mesh_;
    out.meshScale = scale;
}

}  // namespace eng
