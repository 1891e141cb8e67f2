#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <utility>
#include <string>

#include "engine/render/CubeMap.h"
#include "engine/render/Image.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFile.h"
#include "tools/meshgen/Models.h"
#include "tools/meshgen/Sky.h"

namespace {

const meshgen::Model* model(const std::string& name) {
    static const auto all = meshgen::allModels();
    for (const auto& m : all)
        if (m.name == name) return &m;
    return nullptr;
}

std::shared_ptr<eng::Mesh> parsed(const std::string& name) {
    const meshgen::Model* m = model(name);
    if (!m) return nullptr;
    std::string error;
    auto mesh = eng::MeshFile::parse(m->make().text(m->description), name, error);
    EXPECT_TRUE(mesh) << name << ": " << error;
    return mesh;
}

// Every model reads back through the renderer's parser, with one normal and one colour per vertex
// and every triangle's front (clockwise seen from the front, the engine's winding) on the side its
// normal says, so back-face culling never eats a facet.
TEST(Models, ReadBackWithFrontsWhereTheirNormalsPoint) {
    for (const auto& m : meshgen::allModels()) {
        SCOPED_TRACE(m.name);
        auto mesh = parsed(m.name);
        ASSERT_TRUE(mesh);
        ASSERT_GT(mesh->triangleCount(), 0u);
        ASSERT_EQ(mesh->normals().size(), mesh->vertexCount());
        ASSERT_EQ(mesh->colours().size(), mesh->vertexCount());
        const auto& p = mesh->positions();
        const auto& idx = mesh->indices();
        for (size_t t = 0; t < idx.size(); t += 3) {
            const eng::Vec3 a = p[idx[t]], b = p[idx[t + 1]], c = p[idx[t + 2]];
            const eng::Vec3 front = glm::cross(b - a, c - a);
            ASSERT_GT(glm::dot(front, mesh->normals()[idx[t]]), 0.0f) << "triangle " << t / 3;
        }
    }
}

// The shapes the models are made of are closed and convex: every facet faces away from the
// middle. A shape built with the wrong outward hint shows up here as a hole in every model using it.
TEST(Shapes, FaceOutwards) {
    using meshgen::MeshBuilder;
    const meshgen::Rgb c{1, 1, 1};
    const std::pair<const char*, std::function<void(MeshBuilder&)>> shapes[] = {
        {"box", [&](MeshBuilder& m) { m.box({0, 0, 0}, {1, 2, 3}, c); }},
        {"tapered box", [&](MeshBuilder& m) { m.frustumBox({0, 0, 0}, {2, 1, 2}, 0.5f, c); }},
        {"cylinder", [&](MeshBuilder& m) { m.cylinder({0, -1, 0}, 1, 0.6f, 2, 8, c, c); }},
        {"cone", [&](MeshBuilder& m) { m.cylinder({0, -1, 0}, 1, 0, 2, 7, c, c); }},
        {"inverted cone", [&](MeshBuilder& m) { m.cylinder({0, -1, 0}, 0, 1, 2, 7, c, c); }},
        {"ellipsoid", [&](MeshBuilder& m) { m.ellipsoid({0, 0, 0}, {1, 0.5f, 2}, 4, 8, c); }},
        {"loft", [&](MeshBuilder& m) {
             m.loft({{-1, 0, 0, 0, c, c}, {-0.5f, 0, 0.4f, 0.5f, c, c}, {0.5f, 0, 0.3f, 0.4f, c, c}, {1, 0, 0.2f, 0.2f, c, c}}, 8);
         }},
        {"turned box", [&](MeshBuilder& m) {
             m.pushTransform(meshgen::rotY(30) * meshgen::rotX(-50), {0, 0, 0});
             m.box({0, 0, 0}, {1, 2, 3}, c);
             m.popTransform();
         }},
    };
    for (const auto& [name, build] : shapes) {
        SCOPED_TRACE(name);
        MeshBuilder m;
        build(m);
        std::string error;
        auto mesh = eng::MeshFile::parse(m.text(name), name, error);
        ASSERT_TRUE(mesh) << error;
        ASSERT_GT(mesh->triangleCount(), 0u);
        const auto& p = mesh->positions();
        const auto& idx = mesh->indices();
        size_t inward = 0;
        for (size_t t = 0; t < idx.size(); t += 3) {
            const eng::Vec3 centre = (p[idx[t]] + p[idx[t + 1]] + p[idx[t + 2]]) / 3.0f;
            if (glm::dot(mesh->normals()[idx[t]], centre) <= 0) ++inward;
        }
        EXPECT_EQ(inward, 0u);
    }
}

// Seeded: two runs make the same files, so a build never changes what the scenes look like.
// The dolphin is the hazard of every level: what shows of it over the water must stand out from
// the blue sea, and its fin must stand clear of the waves.
TEST(Models, TheDolphinReadsOnBlueWater) {
    auto mesh = parsed("dolphin");
    ASSERT_TRUE(mesh);
    float top = -1e9f;
    eng::Vec3 above{0};
    int count = 0;
    for (size_t i = 0; i < mesh->vertexCount(); ++i) {
        const eng::Vec3 p = mesh->positions()[i];
        top = std::max(top, p.y);
        if (p.y <= 0.2f) continue;  // under the water or awash
        const eng::Colour c = mesh->colours()[i];
        above += eng::Vec3(c.r, c.g, c.b);
        ++count;
    }
    ASSERT_GT(count, 0);
    above /= static_cast<float>(count);
    EXPECT_GT(top, 0.9f) << "the fin's tip, metres over the waterline";
    // Warm against the sea: far more red than blue in what shows.
    EXPECT_GT(above.x, above.z + 0.3f) << above.x << " " << above.y << " " << above.z;
}

TEST(Models, SameBytesEveryRun) {
    for (const auto& m : meshgen::allModels()) EXPECT_EQ(m.make().text(""), m.make().text("")) << m.name;
}

// The written sky boxes read back as the engine's cube maps with the faces the right way round:
// colours run on across the edges between faces instead of jumping, and the sun sits where the day
// sky puts it.
TEST(Skies, FacesFollowTheEngineCubeLayout) {
    const std::string dir = std::string(SEA_BINARY_DIR) + "/assets/textures/sky";
    for (const auto& name : meshgen::skyNames()) {
        SCOPED_TRACE(name);
        std::array<eng::Image, 6> faces;
        const char* suffix[6] = {"px", "nx", "py", "ny", "pz", "nz"};
        for (int f = 0; f < 6; ++f) {
            std::string error;
            auto img = eng::Image::load(dir + "/" + name + "_" + suffix[f] + ".png", &error);
            ASSERT_TRUE(img) << error;
            faces[static_cast<size_t>(f)] = std::move(*img);
        }
        auto cube = eng::CubeMap::fromFaces(faces);
        ASSERT_TRUE(cube);
        // Directions just either side of each of the twelve edges see nearly the same colour, on
        // average along the edge (single texels may sit on a cloud's rim).
        const eng::Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        for (int i = 0; i < 3; ++i)
            for (int j = i + 1; j < 3; ++j)
                for (float si : {-1.0f, 1.0f})
                    for (float sj : {-1.0f, 1.0f}) {
                        const int k = 3 - i - j;
                        float sum = 0;
                        const int n = 24;
                        for (int s = 0; s < n; ++s) {
                            const float along = -0.9f + 1.8f * static_cast<float>(s) / (n - 1);
                            const eng::Vec3 e = axes[i] * si + axes[j] * sj + axes[k] * along;
                            const eng::Vec3 a = e + axes[i] * (si * 0.004f), b = e + axes[j] * (sj * 0.004f);
                            const eng::Colour ca = cube->sample(a), cb = cube->sample(b);
                            sum += std::fabs(ca.r - cb.r) + std::fabs(ca.g - cb.g) + std::fabs(ca.b - cb.b);
                        }
                        EXPECT_LT(sum / n, 0.05f) << "edge between axes " << i << " and " << j << " (" << si << ", " << sj << ")";
                    }
    }
    // The day sky's sun where it is put, high to the front right, not mirrored to the back left.
    std::array<eng::Image, 6> day;
    const char* suffix[6] = {"px", "nx", "py", "ny", "pz", "nz"};
    for (int f = 0; f < 6; ++f) day[static_cast<size_t>(f)] = *eng::Image::load(dir + "/day_" + suffix[f] + ".png");
    auto cube = eng::CubeMap::fromFaces(day);
    ASSERT_TRUE(cube);
    const eng::Colour sun = cube->sample(glm::normalize(eng::Vec3(0.5f, 0.7f, 0.6f)));
    EXPECT_GT(sun.r + sun.g + sun.b, 2.7f);
    const eng::Colour away = cube->sample(glm::normalize(eng::Vec3(-0.5f, 0.7f, -0.6f)));
    EXPECT_LT(away.r + away.g, sun.r + sun.g - 0.5f);
}

}  // namespace
