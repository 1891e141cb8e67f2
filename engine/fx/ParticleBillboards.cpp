/*
 * Turns live particles into quads in three passes: centres are brought into world space, a drawing
 * order is chosen, then four corners and six indices are appended per particle. Size and alpha
 * over a particle's life are applied here, so the stored particle stays as game code wrote it.
 */
#include "engine/fx/ParticleBillboards.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/core/Transform.h"
#include "engine/fx/ParticleSystem.h"

namespace eng {

void buildBillboards(const ParticleSystem& system, const Vec3& cameraRight, const Vec3& cameraUp, BillboardMesh& out,
                     const Vec3* sortFrom) {
    const auto& ps = system.particles();
    if (ps.empty()) return;
    const bool local = !system.worldSpace;
    // The object's matrix moves only the centres; its scale does not change the size of the quads.
    const Mat4 toWorld = local ? system.transform().localToWorld() : Mat4(1.0f);
    std::vector<Vec3> centres(ps.size());
    for (size_t i = 0; i < ps.size(); ++i)
        centres[i] = local ? Vec3(toWorld * Vec4(ps[i].position, 1.0f)) : ps[i].position;

    std::vector<size_t> order(ps.size());
    std::iota(order.begin(), order.end(), size_t{0});
    if (sortFrom) {
        const Vec3 eye = *sortFrom;
        // Squared distances give the same order without a root. The stable sort keeps equally
        // distant particles oldest first.
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            return glm::dot(centres[a] - eye, centres[a] - eye) > glm::dot(centres[b] - eye, centres[b] - eye);
        });
    }

    out.vertices.reserve(out.vertices.size() + 4 * ps.size());
    out.indices.reserve(out.indices.size() + 6 * ps.size());
    for (size_t i : order) {
        const Particle& p = ps[i];
        const float half = p.size * system.drawnSizeFactor(p) * 0.5f;
        const float a = p.rotation * kDegToRad;
        // At 90 degrees c is 0 and s is 1, so r points along -cameraUp and u along cameraRight.
        const float c = std::cos(a), s = std::sin(a);
        // Clockwise on screen: the right axis turns towards -up.
        const Vec3 r = (cameraRight * c - cameraUp * s) * half;
        const Vec3 u = (cameraRight * s + cameraUp * c) * half;
        Vec4 col = p.colour.toColour().vec();
        col.w *= system.fadeOf(p);
        // The mesh may already hold quads: with 8 vertices present, the new indices are 8, 9, 10,
        // 8, 10, 11.
        const auto base = static_cast<std::uint32_t>(out.vertices.size());
        const Vec3& m = centres[i];
        out.vertices.push_back({m - r - u, {0, 0}, col});
        out.vertices.push_back({m + r - u, {1, 0}, col});
        out.vertices.push_back({m + r + u, {1, 1}, col});
        out.vertices.push_back({m - r + u, {0, 1}, col});
        for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) out.indices.push_back(base + k);
    }
}

}  // namespace eng
