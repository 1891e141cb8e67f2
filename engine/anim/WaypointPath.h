#pragma once
// A designer-made path: an ordered list of points that path movers follow. The points live in the
// path object's own space, so moving, turning or scaling the path object carries the whole path
// along. A path with no listed points uses the positions of its object's direct children, in
// child order, so that a designer can lay a route out with marker objects instead of numbers.

#include <cstddef>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Maths.h"

namespace eng {

class WaypointPath : public Component {
public:
    // Points in the path object's local space, metres before its scale; empty: the children.
    std::vector<Vec3> points;

    // Number of points the path has now (listed points, else active and inactive children).
    size_t pointCount() const;
    // Point i in world space, metres; i must be below pointCount().
    Vec3 worldPoint(size_t i) const;
    // Length of the route through every point in order, metres (the closing leg not included).
    float length() const;
};

}  // namespace eng
