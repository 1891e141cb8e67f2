#pragma once
// A capsule-shaped collider: a cylinder with a half sphere on each end, along one own axis.

#include "engine/physics/Collider.h"

namespace eng {

class CapsuleCollider : public Collider {
public:
    // Metres before scaling, > 0.
    float radius() const { return radius_; }
    void setRadius(float r);
    // End to end including both caps, metres before scaling, > 0; shorter than 2 × radius
    // makes a sphere.
    float height() const { return height_; }
    void setHeight(float h);
    // The axis the capsule lies along: 0 = x, 1 = y, 2 = z.
    int direction() const { return direction_; }
    void setDirection(int axis);

    void describe(ShapeDesc& out, const Vec3& scale) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace eng
