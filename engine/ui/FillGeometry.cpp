#include "engine/ui/FillGeometry.h"

#include <cmath>

namespace eng {

namespace {

std::vector<Vec2> quad(float x0, float y0, float x1, float y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

// The point where a ray from the centre at this angle (degrees, counter-clockwise from +x) leaves
// the unit square.
Vec2 edgePoint(float degrees) {
    const float r = degrees * kDegToRad;
    const float c = std::cos(r), s = std::sin(r);
    const float t = 0.5f / std::max(std::fabs(c), std::fabs(s));
    return {0.5f + c * t, 0.5f + s * t};
}

}  // namespace

std::vector<Vec2> fillFan(FillMethod method, int origin, float amount, bool clockwise) {
    const float a = clamp01(amount);
    if (method == FillMethod::None) return quad(0, 0, 1, 1);
    if (a <= 0) return {};
    switch (method) {
        case FillMethod::Horizontal: return origin == 1 ? quad(1 - a, 0, 1, 1) : quad(0, 0, a, 1);
        case FillMethod::Vertical: return origin == 1 ? quad(0, 1 - a, 1, 1) : quad(0, 0, 1, a);
        case FillMethod::Radial360: break;
        case FillMethod::None: break;
    }
    static const float starts[4] = {-90.0f, 0.0f, 90.0f, 180.0f};  // bottom, right, top, left
    const float start = starts[((origin % 4) + 4) % 4];
    const float sweep = a * 360.0f;
    const float dir = clockwise ? -1.0f : 1.0f;
    std::vector<Vec2> fan{{0.5f, 0.5f}, edgePoint(start)};
    // Corners sit at 45 + 90k degrees; each one the sweep passes becomes a vertex, in sweep order.
    float first = std::fmod((45.0f - start) * dir + 720.0f, 90.0f);
    if (first <= 0) first += 90.0f;
    for (float off = first; off < sweep; off += 90.0f) fan.push_back(edgePoint(start + dir * off));
    fan.push_back(edgePoint(start + dir * sweep));
    return fan;
}

float fanArea(const std::vector<Vec2>& fan) {
    float area = 0;
    for (size_t i = 1; i + 1 < fan.size(); ++i) {
        const Vec2 u = fan[i] - fan[0], v = fan[i + 1] - fan[0];
        area += std::fabs(u.x * v.y - u.y * v.x) * 0.5f;
    }
    return area;
}

}  // namespace eng
