#pragma once
// A flat-shaded, vertex-coloured triangle soup and the low-poly shapes the models are made of.
//
// Every face gets its own vertices, so each facet is lit as one flat colour: the faceted look of
// a small mobile game, and no texture needed. Faces are given with an outward hint and wound
// clockwise seen from the front, as the engine's mesh files want.

#include <string>
#include <vector>

#include "tools/meshgen/Vec.h"

namespace meshgen {

class MeshBuilder {
public:
    // A polygon (3 or more points, convex, in order around its edge); it is wound so its front
    // faces along outward. Fan-triangulated.
    void face(const std::vector<Vec3>& points, const Vec3& outward, const Rgb& colour);
    void tri(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& outward, const Rgb& colour);

    // ---- Shapes (all placed by the current transform) -----------------------------------------
    // Box of size around centre.
    void box(const Vec3& centre, const Vec3& size, const Rgb& colour);
    // Box whose top is shrunk by topScale (0..1] in x and z: cabins, pedestals, tapering crates.
    void frustumBox(const Vec3& centre, const Vec3& size, float topScale, const Rgb& colour);
    // Prism of sides facets along y from y0 to y1, radius r0 at the bottom and r1 at the top
    // (0 makes a cone point).
    void cylinder(const Vec3& base, float r0, float r1, float height, int sides, const Rgb& side, const Rgb& cap);
    // Low-poly ellipsoid: rings x segments facets, radii per axis.
    void ellipsoid(const Vec3& centre, const Vec3& radii, int rings, int segments, const Rgb& colour);
    // Ring in the xz plane: major radius R, tube radius r.
    void torus(const Vec3& centre, float R, float r, int segments, int tubeSides, const Rgb& colour);
    // Lofted body along z through cross-sections: at each station z, an ellipse of half width w and
    // half height h centred at height y; a width of 0 closes the loft to a point. Fish, dolphins.
    struct Station {
        float z, y, w, h;
        Rgb top, belly;
    };
    void loft(const std::vector<Station>& stations, int sides);

    // ---- Placement of what is added next ------------------------------------------------------
    void pushTransform(const Mat3& rotation, const Vec3& offset);
    void popTransform();

    // Applies a random brightness jitter of up to amount (0..1) per face, seeded: hand-painted look.
    void jitter(unsigned seed, float amount);

    size_t triangleCount() const { return indices_.size() / 3; }
    // The engine's ".mesh" text.
    std::string text(const std::string& comment) const;
    bool save(const std::string& path, const std::string& comment) const;

private:
    Vec3 place(const Vec3& p) const;
    Vec3 turn(const Vec3& d) const;

    std::vector<Vec3> positions_;
    std::vector<Vec3> normals_;
    std::vector<Rgb> colours_;
    std::vector<unsigned> indices_;
    struct Frame {
        Mat3 r;
        Vec3 t;
    };
    std::vector<Frame> stack_;
};

}  // namespace meshgen
