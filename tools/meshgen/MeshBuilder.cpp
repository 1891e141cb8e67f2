/*
 * Builds coloured, flat-shaded triangles from simple solids and writes them out as mesh text. Each
 * shape works out corner points in local coordinates and passes them to tri, directly or through
 * face. Only tri applies the transform stack, settles the winding and appends to the arrays.
 * Positions, normals and colours grow in step, three entries to a triangle, and jitter relies on
 * that. Transforms are baked in as geometry arrives, so push one before the shapes it should move,
 * and call jitter after the shapes it should tint.
 */
#include "tools/meshgen/MeshBuilder.h"

#include <algorithm>
#include <cstdio>
#include <random>
#include <sstream>

#include "tools/common/FileWrite.h"

namespace meshgen {

namespace {

// Six decimals are far below a millimetre and keep the files small and stable.
void put(std::ostringstream& out, float v) {
    if (std::fabs(v) < 5e-7f) v = 0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.5f", static_cast<double>(v));
    // Trim trailing zeros for readability.
    std::string s(buf);
    while (!s.empty() && s.back() == '0') s.pop_back();
    // The dot stops the trimming above, so whole-number zeros survive: "100.00000" becomes "100."
    // and then "100".
    if (!s.empty() && s.back() == '.') s.pop_back();
    // A small negative that passes the first test, such as -0.000003, still rounds to zero but
    // keeps its sign.
    if (s == "-0") s = "0";
    out << ' ' << s;
}

}  // namespace

// Runs from the last pushed frame out to the first, so a nested push is expressed in the
// coordinates of the one before it.
Vec3 MeshBuilder::place(const Vec3& p) const {
    Vec3 q = p;
    for (auto it = stack_.rbegin(); it != stack_.rend(); ++it) q = it->r * q + it->t;
    return q;
}

// Directions take the rotations but not the offsets; adding an offset would bend the outward hints
// of any shape moved off the origin.
Vec3 MeshBuilder::turn(const Vec3& d) const {
    Vec3 q = d;
    for (auto it = stack_.rbegin(); it != stack_.rend(); ++it) q = it->r * q;
    return q;
}

void MeshBuilder::pushTransform(const Mat3& rotation, const Vec3& offset) { stack_.push_back({rotation, offset}); }

void MeshBuilder::popTransform() {
    if (!stack_.empty()) stack_.pop_back();
}

void MeshBuilder::tri(const Vec3& a0, const Vec3& b0, const Vec3& c0, const Vec3& outward0, const Rgb& colour) {
    Vec3 a = place(a0), b = place(b0), c = place(c0);
    const Vec3 outward = turn(outward0);
    Vec3 n = cross(b - a, c - a);
    // The cross product's length is twice the triangle's area. Returning here also keeps normalise
    // away from a near-zero vector.
    if (length(n) < 1e-9f) return;  // degenerate: a closed-off point of a loft
    // Clockwise seen from the front in a left-handed space is the plain cross product's side.
    if (dot(n, outward) < 0) {
        // Swapping two corners reverses the winding, so the normal is negated to match. A hint at
        // right angles to the face gives 0 and keeps the caller's order.
        std::swap(b, c);
        n = n * -1.0f;
    }
    n = normalise(n);
    const auto base = static_cast<unsigned>(positions_.size());
    for (const Vec3& p : {a, b, c}) {
        positions_.push_back(p);
        normals_.push_back(n);
        colours_.push_back(colour);
    }
    indices_.insert(indices_.end(), {base, base + 1, base + 2});
}

// Five points give the triangles 0-1-2, 0-2-3 and 0-3-4. Fewer than three points add nothing, and
// writing the test as i + 1 avoids unsigned wrap-around on an empty list.
void MeshBuilder::face(const std::vector<Vec3>& points, const Vec3& outward, const Rgb& colour) {
    for (size_t i = 1; i + 1 < points.size(); ++i) tri(points[0], points[i], points[i + 1], outward, colour);
}

void MeshBuilder::box(const Vec3& c, const Vec3& s, const Rgb& colour) { frustumBox(c, s, 1.0f, colour); }

void MeshBuilder::frustumBox(const Vec3& c, const Vec3& s, float topScale, const Rgb& colour) {
    const float hx = s.x / 2, hy = s.y / 2, hz = s.z / 2;
    const float tx = hx * topScale, tz = hz * topScale;
    const Vec3 b[4] = {{c.x - hx, c.y - hy, c.z - hz}, {c.x + hx, c.y - hy, c.z - hz}, {c.x + hx, c.y - hy, c.z + hz},
                       {c.x - hx, c.y - hy, c.z + hz}};
    const Vec3 t[4] = {{c.x - tx, c.y + hy, c.z - tz}, {c.x + tx, c.y + hy, c.z - tz}, {c.x + tx, c.y + hy, c.z + tz},
                       {c.x - tx, c.y + hy, c.z + tz}};
    // Lit from above in the shader, but a touch darker on the sides reads better on small screens.
    face({b[0], b[1], b[2], b[3]}, {0, -1, 0}, shade(colour, 0.7f));
    face({t[0], t[1], t[2], t[3]}, {0, 1, 0}, colour);
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        // The average lies at height c.y, so the hint mid - c is horizontal however much the top
        // tapers.
        const Vec3 mid = (b[i] + b[j] + t[i] + t[j]) * 0.25f;
        face({b[i], b[j], t[j], t[i]}, mid - c, shade(colour, 0.92f));
    }
}

void MeshBuilder::cylinder(const Vec3& base, float r0, float r1, float height, int sides, const Rgb& side, const Rgb& cap) {
    sides = std::max(sides, 3);
    std::vector<Vec3> bottom, top;
    for (int i = 0; i < sides; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(sides);
        bottom.push_back({base.x + r0 * std::sin(a), base.y, base.z + r0 * std::cos(a)});
        top.push_back({base.x + r1 * std::sin(a), base.y + height, base.z + r1 * std::cos(a)});
    }
    const Vec3 centre{base.x, base.y + height / 2, base.z};
    for (int i = 0; i < sides; ++i) {
        const int j = (i + 1) % sides;
        const Vec3 mid = (bottom[i] + bottom[j] + top[i] + top[j]) * 0.25f;
        Vec3 out = mid - centre;
        out.y = 0;
        // At a zero radius all points of that ring coincide, so one triangle per side is enough
        // and that end gets no cap.
        if (r1 <= 0) tri(bottom[i], bottom[j], top[i], out, side);
        else if (r0 <= 0) tri(top[i], top[j], bottom[i], out, side);
        else face({bottom[i], bottom[j], top[j], top[i]}, out, side);
    }
    if (r0 > 0) face(bottom, {0, -1, 0}, shade(cap, 0.8f));
    if (r1 > 0) face(top, {0, 1, 0}, cap);
}

void MeshBuilder::ellipsoid(const Vec3& c, const Vec3& radii, int rings, int segments, const Rgb& colour) {
    rings = std::max(rings, 2);
    segments = std::max(segments, 3);
    auto at = [&](int ring, int seg) {
        const float phi = kPi * static_cast<float>(ring) / static_cast<float>(rings);
        const float th = 2 * kPi * static_cast<float>(seg) / static_cast<float>(segments);
        return Vec3{c.x + radii.x * std::sin(phi) * std::sin(th), c.y + radii.y * std::cos(phi),
                    c.z + radii.z * std::sin(phi) * std::cos(th)};
    };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // There is no wrap to segment 0: s + 1 may equal segments, an angle of a full turn,
            // which meets the start up to rounding. Four rings of eight segments give 8 + 32 + 8 =
            // 48 triangles.
            const Vec3 a = at(r, s), b = at(r, s + 1), d = at(r + 1, s), e = at(r + 1, s + 1);
            const Vec3 out = (a + b + d + e) * 0.25f - c;
            if (r == 0) tri(a, d, e, out, colour);
            else if (r == rings - 1) tri(a, b, d, out, colour);
            else face({a, b, e, d}, out, colour);
        }
}

void MeshBuilder::torus(const Vec3& c, float R, float r, int segments, int tubeSides, const Rgb& colour) {
    auto at = [&](int i, int j, Vec3* centreOut) {
        const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        const float b = 2 * kPi * static_cast<float>(j) / static_cast<float>(tubeSides);
        const Vec3 ringDir{std::sin(a), 0, std::cos(a)};
        const Vec3 tubeCentre = c + ringDir * R;
        if (centreOut) *centreOut = tubeCentre;
        return tubeCentre + ringDir * (r * std::cos(b)) + Vec3{0, r * std::sin(b), 0};
    };
    for (int i = 0; i < segments; ++i)
        for (int j = 0; j < tubeSides; ++j) {
            Vec3 tc0, tc1;
            const Vec3 a = at(i, j, &tc0), b = at(i + 1, j, &tc1), d = at(i, j + 1, nullptr), e = at(i + 1, j + 1, nullptr);
            // Measured from the tube's own centre line, not from c: facets on the inner side face
            // the hole, and a hint from c would turn them round.
            const Vec3 out = (a + b + d + e) * 0.25f - (tc0 + tc1) * 0.5f;
            face({a, b, e, d}, out, colour);
        }
}

// Needs at least one station, since front() and back() are read unconditionally. Stations may run
// towards +z or -z, as the end caps compare the two z values.
void MeshBuilder::loft(const std::vector<Station>& st, int sides) {
    sides = std::max(sides, 3);
    auto ringAt = [&](const Station& s, int k) {
        const float a = 2 * kPi * static_cast<float>(k) / static_cast<float>(sides);
        return Vec3{s.w * std::sin(a), s.y + s.h * std::cos(a), s.z};
    };
    for (size_t i = 0; i + 1 < st.size(); ++i) {
        const Station& s0 = st[i];
        const Station& s1 = st[i + 1];
        for (int k = 0; k < sides; ++k) {
            const Vec3 a = ringAt(s0, k), b = ringAt(s0, k + 1), d = ringAt(s1, k), e = ringAt(s1, k + 1);
            const Vec3 axis{0, (s0.y + s1.y) / 2, (s0.z + s1.z) / 2};
            Vec3 out = (a + b + d + e) * 0.25f - axis;
            out.z = 0;
            // Upper facets take the back colour, lower ones the belly.
            const float up = std::cos(2 * kPi * (static_cast<float>(k) + 0.5f) / static_cast<float>(sides));
            // The cosine is taken at the facet's middle. With 10 sides, facets 2 and 7 sit at 90
            // and 270 degrees, where it is about 0; the -0.1 limit puts them firmly with the back,
            // giving six top facets and four belly ones. Colours come from s0, so a station paints
            // the band up to the next one.
            const Rgb& col = up > -0.1f ? s0.top : s0.belly;
            if (s0.w <= 0 || s0.h <= 0) tri(a, d, e, out, col);
            else if (s1.w <= 0 || s1.h <= 0) tri(a, b, d, out, col);
            else face({a, b, e, d}, out, col);
        }
    }
    // Flat ends where a loft does not close to a point.
    const Station& f = st.front();
    const Station& l = st.back();
    std::vector<Vec3> ring;
    if (f.w > 0 && f.h > 0) {
        for (int k = 0; k < sides; ++k) ring.push_back(ringAt(f, k));
        face(ring, {0, 0, f.z < l.z ? -1.0f : 1.0f}, f.belly);
    }
    ring.clear();
    if (l.w > 0 && l.h > 0) {
        for (int k = 0; k < sides; ++k) ring.push_back(ringAt(l, k));
        face(ring, {0, 0, f.z < l.z ? 1.0f : -1.0f}, l.belly);
    }
}

void MeshBuilder::jitter(unsigned seed, float amount) {
    std::mt19937 rng(seed);
    // An amount of 0.06 gives factors from 0.94 to 1.03, so it darkens more than it brightens. The
    // standard fixes the generator's sequence but not this distribution's, so another standard
    // library may give other values for the same seed.
    std::uniform_real_distribution<float> d(1.0f - amount, 1.0f + amount * 0.5f);
    for (size_t t = 0; t + 2 < colours_.size(); t += 3) {
        // One factor serves all three corners, which keeps the triangle a single colour. The two
        // halves of a quad draw separately and can differ.
        const float f = d(rng);
        for (size_t k = 0; k < 3; ++k) {
            Rgb& c = colours_[t + k];
            c = {std::min(c.r * f, 1.0f), std::min(c.g * f, 1.0f), std::min(c.b * f, 1.0f)};
        }
    }
}

// The comment must be a single line, because only its first line gets the leading #. Face indices
// count from 0.
std::string MeshBuilder::text(const std::string& comment) const {
    std::ostringstream out;
    out << "sea-mesh 1\n# " << comment << "\n";
    for (const Vec3& p : positions_) {
        out << 'v';
        put(out, p.x), put(out, p.y), put(out, p.z);
        out << '\n';
    }
    for (const Vec3& n : normals_) {
        out << "vn";
        put(out, n.x), put(out, n.y), put(out, n.z);
        out << '\n';
    }
    for (const Rgb& c : colours_) {
        out << "vc";
        // Clamped here because stored colours can exceed 1, for example through shade with a
        // factor above 1 and no later jitter.
        put(out, std::clamp(c.r, 0.0f, 1.0f)), put(out, std::clamp(c.g, 0.0f, 1.0f)), put(out, std::clamp(c.b, 0.0f, 1.0f));
        out << " 1\n";
    }
    for (size_t i = 0; i + 2 < indices_.size(); i += 3)
        out << "f " << indices_[i] << ' ' << indices_[i + 1] << ' ' << indices_[i + 2] << '\n';
    return out.str();
}

bool MeshBuilder::save(const std::string& path, const std::string& comment) const {
    // Written beside and renamed, so a failed build step never leaves half a model behind.
    return tools::writeFileReplacing(path, text(comment));
}

}  // namespace meshgen
