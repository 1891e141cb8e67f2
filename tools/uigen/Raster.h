#pragma once
// A small anti-aliased painter for the interface pictures: shapes are signed distance functions
// (negative inside, in pixels), painted over an RGBA canvas with straight alpha and a soft edge
// one pixel wide. Colours are linear 0..1 floats; the PNG gets 8 bits per channel.

#include <functional>
#include <string>
#include <vector>

namespace uigen {

struct Col {
    float r = 0, g = 0, b = 0, a = 1;
};
Col mix(const Col& a, const Col& b, float t);
Col withAlpha(Col c, float a);
// 0xRRGGBB
Col hex(unsigned rgb, float a = 1);

struct P2 {
    float x = 0, y = 0;
};

// Signed distance in pixels at a point (y down, as the picture's rows).
using Shape = std::function<float(P2)>;
// Colour at a point: gradients and patterns.
using Paint = std::function<Col(P2)>;

Shape roundRect(float x0, float y0, float x1, float y1, float radius);
Shape circle(float cx, float cy, float r);
Shape ring(float cx, float cy, float r, float halfWidth);
Shape capsule(P2 a, P2 b, float halfWidth);
Shape polygon(std::vector<P2> points);  // convex or not; even-odd inside test
Shape star(float cx, float cy, float outer, float inner, int points, float rotationDeg);
Shape unite(Shape a, Shape b);
Shape subtract(Shape a, Shape b);
Shape intersect(Shape a, Shape b);
Shape grow(Shape s, float by);  // positive: larger
Shape moved(Shape s, float dx, float dy);

Paint solid(Col c);
// From colour a at y0 to b at y1 (clamped).
Paint vertical(float y0, Col a, float y1, Col b);
Paint radial(float cx, float cy, float r, Col inner, Col outer);

class Canvas {
public:
    Canvas(int w, int h);
    int width() const { return w_; }
    int height() const { return h_; }
    // Paints the shape over what is there; softness widens the edge (shadows, glows).
    void fill(const Shape& shape, const Paint& paint, float softness = 1.0f);
    void fill(const Shape& shape, const Col& c, float softness = 1.0f) { fill(shape, solid(c), softness); }
    bool savePng(const std::string& path) const;

private:
    int w_, h_;
    std::vector<Col> px_;
};

}  // namespace uigen
