#pragma once
// A box-shaped collider, aligned with its object's axes.

#include "engine/physics/Collider.h"

namespace eng {

class BoxCollider : public Collider {
public:
    // Full size along the object's own axes, metres before scaling, each > 0.
    Vec3 size() const { return size_; }
    void setSize(const Vec3& s);

    void describe(ShapeDesc& out, const Vec3& scale) const override;

private:
    Vec3 size_{1, 1, 1};
};

}  // namespace eng
