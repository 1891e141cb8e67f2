// The wave-height query casts one ray straight down onto the water layer. BM_RaycastWaterMesh
// does that through the engine onto a flat 100 × 100-quad water mesh (20,000 triangles) with a
// mask that skips ten boxes floating above it; BM_RaycastBulletBare is Bullet's own ray test on
// the same Bullet shape and the same boxes in a bare collision world, with no engine around it.
// The engine should stay within 1.2 × the bare figure, with ten boxes and with 1,000.
//
// For scale: BM_RaycastBulletBareFullMesh is the bare ray on the water kept as all its
// triangles in a bounding-volume tree, what the flat mesh would cost without being recognised;
// BM_RaycastWavyMesh and BM_RaycastWavyMeshBulletBare are the same pair on a mesh that is not
// flat, where the engine keeps every triangle.
//
//   physics_bench --benchmark_filter=Raycast

#include <benchmark/benchmark.h>

#include "bench/Targets.h"

#include <btBulletCollisionCommon.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/bullet/Convert.h"
#include "engine/physics/bullet/MeshCooker.h"

namespace {

constexpr int kQuads = 100;
constexpr float kSize = 200;  // metres across
constexpr int kWaterLayer = 4;
constexpr eng::LayerMask kWaterMask = 1u << kWaterLayer;

// A kQuads × kQuads grid over [−kSize/2, kSize/2]² with shared vertices and texture coordinates
// running 0..1 across; wavy adds a gentle swell so that it is no longer flat.
std::shared_ptr<eng::PhysicsMesh> waterMesh(bool wavy) {
    auto m = std::make_shared<eng::PhysicsMesh>();
    for (int j = 0; j <= kQuads; ++j)
        for (int i = 0; i <= kQuads; ++i) {
            const float u = float(i) / kQuads, v = float(j) / kQuads;
            const float x = (u - 0.5f) * kSize, z = (v - 0.5f) * kSize;
            const float y = wavy ? 0.3f * std::sin(x * 0.37f) * std::cos(z * 0.23f) : 0.0f;
            m->positions.push_back({x, y, z});
            m->uvs.push_back({u, v});
        }
    for (int j = 0; j < kQuads; ++j)
        for (int i = 0; i < kQuads; ++i) {
            std::uint32_t a = std::uint32_t(j * (kQuads + 1) + i), b = a + 1, c = a + kQuads + 1, d = c + 1;
            m->indices.insert(m->indices.end(), {a, c, b, b, c, d});
        }
    return m;
}

// Floating crates above the water, on a layer the water rays skip: a row of ten, or a grid over
// the whole water for more.
eng::Vec3 boxAt(int i, int count) {
    if (count <= 10) return eng::Vec3(-40.0f + 9.0f * float(i), 1.0f, 7.0f * float(i % 3));
    return eng::Vec3(-95.0f + 190.0f * float(i % 32) / 31.0f, 1.0f, -95.0f + 190.0f * float(i / 32 % 32) / 31.0f);
}

// Ray origins spread over the water, the same sequence for every benchmark.
std::vector<eng::Vec3> rayOrigins() {
    std::vector<eng::Vec3> out;
    std::uint32_t s = 12345;
    auto next = [&s] {
        s = s * 1664525u + 1013904223u;
        return float(s >> 8) / float(1u << 24);
    };
    for (int i = 0; i < 1024; ++i) out.push_back({(next() - 0.5f) * kSize * 0.98f, 5000, (next() - 0.5f) * kSize * 0.98f});
    return out;
}

// crates: how many boxes float above the water.
void engineRays(benchmark::State& state, bool wavy, int crates = 10) {
    eng::Engine engine;
    eng::installPhysics(engine);
    eng::PhysicsWorld& world = eng::PhysicsWorld::of(engine);
    eng::SceneObject* water = engine.createObject("Water");
    water->setLayer(kWaterLayer);
    water->add<eng::MeshCollider>()->setMesh(waterMesh(wavy));
    for (int i = 0; i < crates; ++i) {
        eng::SceneObject* crate = engine.createObject("Crate" + std::to_string(i));
        crate->transform().setPosition(boxAt(i, crates));
        crate->add<eng::BoxCollider>()->setSize(eng::Vec3(2));
    }
    const auto origins = rayOrigins();
    eng::RayHit hit;
    if (!world.raycast(origins[0], eng::Vec3(0, -1, 0), 10000, hit, kWaterMask) || hit.object != water) {
        state.SkipWithError("the ray missed the water");
        return;
    }
    size_t i = 0;
    for (auto _ : state) {
        const bool got = world.raycast(origins[i++ & 1023], eng::Vec3(0, -1, 0), 10000, hit, kWaterMask);
        benchmark::DoNotOptimize(got);
        benchmark::DoNotOptimize(hit.textureCoord);
    }
}

void bareRays(benchmark::State& state, bool wavy, bool cookLikeTheEngine, int crateTotal = 10) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &config);

    std::string error, warning;
    std::unique_ptr<eng::physics::CookedMesh> cooked;
    std::vector<btScalar> verts;
    std::vector<int> tris;
    std::unique_ptr<btTriangleIndexVertexArray> arrays;
    std::unique_ptr<btBvhTriangleMeshShape> fullShape;
    btCollisionShape* waterShape = nullptr;
    const auto mesh = waterMesh(wavy);
    if (cookLikeTheEngine) {
        cooked = eng::physics::cookTriangleMesh(*mesh, eng::Vec3(1), error, warning);
        if (!cooked) {
            state.SkipWithError(error.c_str());
            return;
        }
        waterShape = cooked->shape.get();
    } else {
        for (const auto& p : mesh->positions) verts.insert(verts.end(), {p.x, p.y, p.z});
        for (auto i : mesh->indices) tris.push_back(int(i));
        arrays = std::make_unique<btTriangleIndexVertexArray>(int(tris.size() / 3), tris.data(), 3 * int(sizeof(int)),
                                                              int(verts.size() / 3), verts.data(), 3 * int(sizeof(btScalar)));
        fullShape = std::make_unique<btBvhTriangleMeshShape>(arrays.get(), true);
        waterShape = fullShape.get();
    }
    btCollisionObject waterObject;
    waterObject.setCollisionShape(waterShape);
    waterObject.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    world.addCollisionObject(&waterObject, int(kWaterMask), -1);
    btBoxShape crateShape(btVector3(1, 1, 1));
    std::vector<std::unique_ptr<btCollisionObject>> crates;
    for (int i = 0; i < crateTotal; ++i) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(&crateShape);
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), eng::physics::toBt(boxAt(i, crateTotal))));
        world.addCollisionObject(o.get(), 1, -1);
        crates.push_back(std::move(o));
    }
    world.updateAabbs();
    const auto origins = rayOrigins();
    size_t i = 0;
    for (auto _ : state) {
        const btVector3 from = eng::physics::toBt(origins[i++ & 1023]);
        const btVector3 to = from - btVector3(0, 10000, 0);
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        cb.m_collisionFilterMask = int(kWaterMask);
        world.rayTest(from, to, cb);
        benchmark::DoNotOptimize(cb.m_hitPointWorld);
        if (!cb.hasHit()) {
            state.SkipWithError("the ray missed the water");
            break;
        }
    }
    for (auto& o : crates) world.removeCollisionObject(o.get());
    world.removeCollisionObject(&waterObject);
}

void BM_RaycastWaterMesh(benchmark::State& state) { engineRays(state, false, static_cast<int>(state.range(0))); }
void BM_RaycastBulletBare(benchmark::State& state) { bareRays(state, false, true, static_cast<int>(state.range(0))); }
void BM_RaycastBulletBareFullMesh(benchmark::State& state) { bareRays(state, false, false); }
void BM_RaycastWavyMesh(benchmark::State& state) { engineRays(state, true); }
void BM_RaycastWavyMeshBulletBare(benchmark::State& state) { bareRays(state, true, true); }

// The same pair in a world of 1,000 colliders: a ray must not pay for the colliders it skips.
BENCHMARK(BM_RaycastWaterMesh)->Arg(10)->Arg(1000);
BENCHMARK(BM_RaycastBulletBare)->Arg(10)->Arg(1000);
SEA_BENCH_TARGET("BM_RaycastWaterMesh/10", "<= 1.2 x BM_RaycastBulletBare/10");
SEA_BENCH_TARGET("BM_RaycastWaterMesh/1000", "<= 1.2 x BM_RaycastBulletBare/1000");
BENCHMARK(BM_RaycastBulletBareFullMesh);
BENCHMARK(BM_RaycastWavyMesh);
BENCHMARK(BM_RaycastWavyMeshBulletBare);

}  // namespace
