#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/fx/ParticleBillboards.h"
#include "engine/fx/ParticleSystem.h"

namespace eng::test {
namespace {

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
    const Vec3 eye{0, 5, -20};
    buildBillboards(*ps, right, up, sorted, &eye);
    EXPECT_NEAR(sorted.vertices[0].position.z, 10, 1e-5) << "the far quad first";

    ps->worldSpace = true;
    BillboardMesh world;
    buildBillboards(*ps, right, up, world);
    EXPECT_TRUE(approxEqual(world.vertices[0].position, {-1, -1, 0}));
}

}  // namespace
}  // namespace eng::test
