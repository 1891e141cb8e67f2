/*
 * Builds camera-facing quads from hand-placed particles and checks the vertices and indices as
 * plain numbers, with no rendering. Both tests copy the live particles out, edit the copy and
 * write it back with setParticles, since the copy alone changes nothing in the system.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/fx/ParticleBillboards.h"
#include "engine/fx/ParticleSystem.h"

namespace eng::test {
namespace {

TEST(ParticleBillboards, SizeFollowsTheParticlesAgeWithoutChangingIt) {
    Engine engine;
    auto* ps = engine.createObject("Rings")->add<ParticleSystem>();
    ps->playOnAwake = false;
    ps->worldSpace = true;
    // The factor runs from 0.5 at birth to 2.5 at the end of life. With size 2 the widths are 2 x
    // 0.5 = 1, 2 x 1.5 = 3 and 2 x 2.5 = 5.
    ps->sizeOverLifetime = {0.5f, 2.5f};
    ps->emit(3);
    auto live = ps->particles();
    // Newborn, half way, all but gone (and a particle with no lifetime counts as at its end).
    const float remaining[] = {4, 2, 0};
    for (int i = 0; i < 3; ++i) {
        live[i].position = {0, 0, 10.0f * i};
        live[i].size = 2;
        live[i].startLifetime = i == 2 ? 0 : 4;
        live[i].remainingLifetime = remaining[i];
        live[i].colour = {255, 255, 255, 255};
    }
    ps->setParticles(live);
    BillboardMesh mesh;
    buildBillboards(*ps, {1, 0, 0}, {0, 1, 0}, mesh);
    ASSERT_EQ(mesh.vertices.size(), 12u);
    const float widths[] = {1, 3, 5};
    for (int i = 0; i < 3; ++i) {
        const auto& v = mesh.vertices;
        // Each particle takes four vertices; the first two are its lower corners, so their x
        // difference is the width.
        EXPECT_NEAR(v[4 * i + 1].position.x - v[4 * i].position.x, widths[i], 1e-5) << i;
    }
    EXPECT_EQ(ps->particles()[1].size, 2) << "the particle keeps what was written";
}

TEST(ParticleBillboards, QuadsFaceTheCameraTurnAndSort) {
    Engine engine;
    SceneObject* o = engine.createObject("Smoke");
    o->transform().setPosition({0, 5, 0});
    auto* ps = o->add<ParticleSystem>();
    ps->playOnAwake = false;
    ps->emit(2);
    auto live = ps->particles();
    live[0].position = {0, 0, 0};
    live[0].size = 2;
    live[0].colour = {255, 0, 51, 255};
    live[1].position = {0, 0, 10};
    live[1].size = 2;
    live[1].rotation = 90;
    ps->setParticles(live);

    const Vec3 right{1, 0, 0}, up{0, 1, 0};
    BillboardMesh mesh;
    buildBillboards(*ps, right, up, mesh);
    ASSERT_EQ(mesh.vertices.size(), 8u);
    ASSERT_EQ(mesh.indices.size(), 12u);
    // Local simulation: the object's position carries the quads.
    EXPECT_TRUE(approxEqual(mesh.vertices[0].position, {-1, 4, 0}));
    EXPECT_TRUE(approxEqual(mesh.vertices[2].position, {1, 6, 0}));
    EXPECT_EQ(mesh.vertices[2].uv, Vec2(1, 1));
    EXPECT_NEAR(mesh.vertices[0].colour.b, 0.2f, 1e-6);
    // A quarter turn clockwise: the lower left corner moves to the upper left.
    EXPECT_TRUE(approxEqual(mesh.vertices[4].position, {-1, 6, 10}));
    EXPECT_EQ(mesh.indices[6], 4u);

    BillboardMesh sorted;
    // The quads are 20 and 30 away from this eye, so the particle emitted second has to be written
    // first.
    const Vec3 eye{0, 5, -20};
    buildBillboards(*ps, right, up, sorted, &eye);
    EXPECT_NEAR(sorted.vertices[0].position.z, 10, 1e-5) << "the far quad first";

    ps->worldSpace = true;
    BillboardMesh world;
    buildBillboards(*ps, right, up, world);
    // The same stored position now counts as a world position, so the object's height of 5 no
    // longer enters.
    EXPECT_TRUE(approxEqual(world.vertices[0].position, {-1, -1, 0}));
}

}  // namespace
}  // namespace eng::test
