/*
 * Turns geometry into pixels by sampling functions instead of filling outlines. Shape builders
 * return closures that hold their parameters by value, and the combining functions wrap those
 * closures in new ones, so no distance is computed until Canvas::fill asks for it at a pixel
 * centre. There the distance becomes coverage and the paint's colour is blended over what earlier
 * fills left, so the order of fills decides what lies on top.
 */
#include "tools/uigen/Raster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "tools/common/PngWrite.h"

namespace uigen {

namespace {
constexpr float kPi = 3.14159265358979f;
float len(float x, float y) { return std::sqrt(x * x + y * y); }
}  // namespace

Col mix(const Col& a, const Col& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Col withAlpha(Col c, float a) {
    c.a = a;
    return c;
}

Col hex(unsigned rgb, float a) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, a};
}

Shape roundRect(float x0, float y0, float x1, float y1, float radius) {
    const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    const float hx = (x1 - x0) / 2, hy = (y1 - y0) / 2;
    radius = std::min({radius, hx, hy});
    return [=](P2 p) {
        // qx and qy are measured from the box shrunk by the radius. At the centre of a 100 by 40
        // box with radius 10 they are -40 and -10, giving 0 - 10 - 10 = -20, the distance to the
        // long side.
        float qx = std::abs(p.x - cx) - hx + radius;
        float qy = std::abs(p.y - cy) - hy + radius;
        float outside = len(std::max(qx, 0.0f), std::max(qy, 0.0f));
        return outside + std::min(std::max(qx, qy), 0.0f) - radius;
    };
}

Shape circle(float cx, float cy, float r) {
    return [=](P2 p) { return len(p.x - cx, p.y - cy) - r; };
}

Shape ring(float cx, float cy, float r, float halfWidth) {
    return [=](P2 p) { return std::abs(len(p.x - cx, p.y - cy) - r) - halfWidth; };
}

Shape capsule(P2 a, P2 b, float halfWidth) {
    return [=](P2 p) {
        float px = p.x - a.x, py = p.y - a.y, bx = b.x - a.x, by = b.y - a.y;
        // The floor of 1e-6 keeps a capsule with equal ends from dividing by zero; h is then 0 and
        // the shape a circle.
        float h = std::clamp((px * bx + py * by) / std::max(bx * bx + by * by, 1e-6f), 0.0f, 1.0f);
        return len(px - bx * h, py - by * h) - halfWidth;
    };
}

Shape polygon(std::vector<P2> v) {
    return [v](P2 p) {
        float d = 1e30f;
        bool inside = false;
        for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
            float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
            float wx = p.x - v[i].x, wy = p.y - v[i].y;
            float h = std::clamp((wx * ex + wy * ey) / std::max(ex * ex + ey * ey, 1e-6f), 0.0f, 1.0f);
            d = std::min(d, len(wx - ex * h, wy - ey * h));
            // The same strict comparison at both ends makes a ray passing through a corner toggle
            // once, and drops a horizontal edge before the division.
            if (((v[i].y > p.y) != (v[j].y > p.y)) && (p.x < ex * (p.y - v[i].y) / (ey == 0 ? 1e-6f : ey) + v[i].x))
                inside = !inside;
        }
        return inside ? -d : d;
    };
}

Shape star(float cx, float cy, float outer, float inner, int points, float rotationDeg) {
    std::vector<P2> v;
    for (int i = 0; i < points * 2; ++i) {
        // The -90 degrees point the first tip up, since y runs down; five points give ten corners
        // 36 degrees apart.
        float a = (rotationDeg - 90.0f) * kPi / 180.0f + static_cast<float>(i) * kPi / static_cast<float>(points);
        float r = i % 2 == 0 ? outer : inner;
        v.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return polygon(v);
}

Shape unite(Shape a, Shape b) {
    return [=](P2 p) { return std::min(a(p), b(p)); };
}
Shape subtract(Shape a, Shape b) {
    // Outside a corner made by max the value can be less than the true distance, which shows once
    // grow or a wide softness uses it.
    return [=](P2 p) { return std::max(a(p), -b(p)); };
}
Shape intersect(Shape a, Shape b) {
    return [=](P2 p) { return std::max(a(p), b(p)); };
}
Shape grow(Shape s, float by) {
    return [=](P2 p) { return s(p) - by; };
}
Shape moved(Shape s, float dx, float dy) {
    return [=](P2 p) { return s({p.x - dx, p.y - dy}); };
}

Paint solid(Col c) {
    return [c](P2) { return c; };
}
Paint vertical(float y0, Col a, float y1, Col b) {
    return [=](P2 p) { return mix(a, b, (p.y - y0) / (y1 - y0)); };
}
Paint radial(float cx, float cy, float r, Col inner, Col outer) {
    return [=](P2 p) { return mix(inner, outer, len(p.x - cx, p.y - cy) / r); };
}

Canvas::Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w) * static_cast<size_t>(h), Col{0, 0, 0, 0}) {}

void Canvas::fill(const Shape& shape, const Paint& paint, float softness) {
    softness = std::max(softness, 0.5f);
    for (int y = 0; y < h_; ++y) {
        for (int x = 0; x < w_; ++x) {
            P2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            float d = shape(p);
            // Half covered on the outline itself. With softness 8 the edge runs from full at d =
            // -4 to nothing at d = 4, so it widens inwards too.
            float cover = std::clamp(0.5f - d / softness, 0.0f, 1.0f);
            if (cover <= 0) continue;
            Col src = paint(p);
            float a = src.a * cover;
            Col& dst = px_[static_cast<size_t>(y) * static_cast<size_t>(w_) + static_cast<size_t>(x)];
            // Straight alpha needs colours weighted by alpha and divided by the total: white at a
            // = 0.5 over an empty pixel stays 1.0 with alpha 0.5 and does not darken.
            float outA = a + dst.a * (1 - a);
            if (outA <= 0) continue;
            dst.r = (src.r * a + dst.r * dst.a * (1 - a)) / outA;
            dst.g = (src.g * a + dst.g * dst.a * (1 - a)) / outA;
            dst.b = (src.b * a + dst.b * dst.a * (1 - a)) / outA;
            dst.a = outA;
        }
    }
}

bool Canvas::savePng(const std::string& path) const {
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    std::vector<std::uint8_t> rgba(px_.size() * 4);
    for (std::size_t i = 0; i < px_.size(); ++i) {
        const Col& c = px_[i];
        rgba[i * 4] = byte(c.r);
        rgba[i * 4 + 1] = byte(c.g);
        rgba[i * 4 + 2] = byte(c.b);
        rgba[i * 4 + 3] = byte(c.a);
    }
    return tools::writePng(path, w_, h_, rgba);
}

}  // namespace uigen
