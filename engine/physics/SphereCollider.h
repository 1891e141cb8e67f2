#pragma once
// A sphere-shaped collider; a non-uniform scale uses its largest axis.

#include "engine/physics/Collider.h"

namespace eng {

class SphereCollider : public Collider {
public:
    // Metres before scaling, > 0.
    float radius() const { return radius_; }
    void setRadius(float r);

    void describe(ShapeDesc& out, const Vec3& scale) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace eng
