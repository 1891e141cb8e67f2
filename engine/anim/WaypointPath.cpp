/*
 * Answers point queries from the listed points or, when there are none, from the object's
 * children; length sums the legs through the same two methods.
 */
#include "engine/anim/WaypointPath.h"

#include "engine/core/Assert.h"
#include "engine/core/SceneObject.h"

namespace eng {

size_t WaypointPath::pointCount() const {
    if (!points.empty()) return points.size();
    return object().childCount();
}

Vec3 WaypointPath::worldPoint(size_t i) const {
    ENG_ASSERT(i < pointCount(), "ask only for points below pointCount()");
    if (!points.empty()) return transform().transformPoint(points[i < points.size() ? i : points.size() - 1]);
    SceneObject* marker = object().child(i);
    return marker ? marker->transform().position() : transform().position();
}

float WaypointPath::length() const {
    const size_t n = pointCount();
    float total = 0;
    // Starts at 1, so a path of one point or none has length 0.
    for (size_t i = 1; i < n; ++i) total += glm::length(worldPoint(i) - worldPoint(i - 1));
    return total;
}

}  // namespace eng
