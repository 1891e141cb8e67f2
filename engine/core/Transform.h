#pragma once
// Placement of a scene object: local position, rotation and scale relative to its parent, and the
// world placement derived from the parent chain. Angles are degrees; see Maths.h for conventions.

#include <cstdint>

#include "engine/core/Maths.h"

namespace eng {

class SceneObject;

enum class Space { Self, World };

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}

    SceneObject& object() const { return *owner_; }

    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    void setLocalPosition(const Vec3& p);
    void setLocalRotation(const Quat& q);
    void setLocalScale(const Vec3& s);
    Vec3 localEulerAngles() const { return toEuler(localRotation_); }
    void setLocalEulerAngles(const Vec3& degrees) { setLocalRotation(fromEuler(degrees)); }

    Vec3 position() const;
    Quat rotation() const;
    // Product of the scales up the chain (exact for unrotated or uniformly scaled chains).
    Vec3 lossyScale() const;
    void setPosition(const Vec3& worldPosition);
    void setRotation(const Quat& worldRotation);
    Vec3 eulerAngles() const { return toEuler(rotation()); }
    void setEulerAngles(const Vec3& degrees) { setRotation(fromEuler(degrees)); }

    Vec3 forward() const { return rotation() * axis::forward; }
    Vec3 right() const { return rotation() * axis::right; }
    Vec3 up() const { return rotation() * axis::up; }

    Mat4 localMatrix() const;
    Mat4 localToWorld() const;
    Mat4 worldToLocal() const;
    Vec3 transformPoint(const Vec3& local) const;
    Vec3 inverseTransformPoint(const Vec3& world) const;
    Vec3 transformDirection(const Vec3& local) const { return rotation() * local; }
    Vec3 inverseTransformDirection(const Vec3& world) const { return glm::inverse(rotation()) * world; }

    void translate(const Vec3& delta, Space space = Space::Self);
    // Turns by Euler degrees (z, x, y order) about the object's own axes or the world's.
    void rotate(const Vec3& eulerDegrees, Space space = Space::Self);
    void rotate(const Vec3& axisDir, float degrees, Space space = Space::Self);
    void rotateAround(const Vec3& worldPoint, const Vec3& worldAxis, float degrees);
    // Points forward at target with up as close to worldUp as possible.
    void lookAt(const Vec3& target, const Vec3& worldUp = axis::up);

    // Bumped on every change of this transform or one of its ancestors' (systems that mirror
    // placements, such as physics, compare it to see whether game code moved the object).
    std::uint64_t version() const;
    // The newest version of any transform: while it stays the same, nothing anywhere moved.
    static std::uint64_t clock();

private:
    SceneObject* owner_;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    std::uint64_t version_ = 0;
    void touch();
};

}  // namespace eng
