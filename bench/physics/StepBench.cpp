// One physics step through the engine with 50 dynamic bodies (balls and crates piled in a pen)
// and 20 static triggers they pass through. BM_PhysicsStepBulletBare steps the same bodies and
// triggers in a bare Bullet world with nothing else: the difference is what the engine adds
// (placement sync, force hand-over, contact gathering and hand-out).
//
//   physics_bench --benchmark_filter=Step

#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace {

// Both benchmarks build their scene from the constants, wall table and position functions here, so
// a layout change reaches both. Collider sizes and stir velocities are written out in each and
// must be changed together. Each run adds walls, triggers and bodies in that order, takes one step
// untimed, then times one step per iteration. On each 50th iteration the velocities of all bodies
// are overwritten first, inside the timed loop.
constexpr int kBodies = 50;
constexpr int kTriggers = 20;
constexpr float kStep = 0.02f;

// Ten bodies to a layer, five in x by two in z, and five layers 1.2 apart. Body 49 starts at (4,
// 5.8, -2). Bodies are 0.8 across, so none overlap at the start.
eng::Vec3 bodyStart(int i) { return eng::Vec3(-4.0f + 2.0f * float(i % 5), 1.0f + 1.2f * float(i / 10), -4.0f + 2.0f * float((i / 5) % 2)); }
// Four rows of five in the plane z = 0; zone 19 sits at (3.5, 5, 0). Zones reach only 0.75 either
// side of that plane, so bodies starting at z = -2 or -4 have to be moved into them.
eng::Vec3 triggerAt(int i) { return eng::Vec3(-4.5f + 2.0f * float(i % 5), 0.5f + 1.5f * float(i / 5), 0.0f); }
// Walls of the pen: centre and half size.
struct Wall {
    // Bullet's box takes the half size as it is; the engine's collider is given twice that.
    eng::Vec3 centre, half;
};
// The floor comes first: centre y -0.5 with half height 0.5 puts its top at y = 0.
const Wall kWalls[] = {{{0, -0.5f, 0}, {10, 0.5f, 10}}, {{-6, 2, 0}, {0.5f, 3, 10}}, {{6, 2, 0}, {0.5f, 3, 10}},
                       {{0, 2, -6}, {10, 3, 0.5f}},      {{0, 2, 6}, {10, 3, 0.5f}}};

// Counts the trigger moments so that the hand-out has a receiver on every body.
struct Counter : eng::Behaviour {
    int moments = 0;
    void onTriggerStay(eng::Collider&) override { ++moments; }
    void onTriggerEnter(eng::Collider&) override { ++moments; }
};

void BM_PhysicsStep(benchmark::State& state) {
    eng::Engine engine;
    eng::installPhysics(engine);
    engine.time().setFixedStep(kStep);
    for (const Wall& w : kWalls) {
        eng::SceneObject* o = engine.createObject("Wall");
        o->transform().setPosition(w.centre);
        o->add<eng::BoxCollider>()->setSize(w.half * 2.0f);
    }
    for (int i = 0; i < kTriggers; ++i) {
        eng::SceneObject* o = engine.createObject("Zone" + std::to_string(i));
        o->transform().setPosition(triggerAt(i));
        auto* b = o->add<eng::BoxCollider>();
        b->setSize(eng::Vec3(1.5f));
        b->setTrigger(true);
    }
    std::vector<eng::RigidBody*> bodies;
    for (int i = 0; i < kBodies; ++i) {
        eng::SceneObject* o = engine.createObject("Body" + std::to_string(i));
        o->transform().setPosition(bodyStart(i));
        if (i % 2)
            o->add<eng::SphereCollider>()->setRadius(0.4f);
        else
            o->add<eng::BoxCollider>()->setSize(eng::Vec3(0.8f));
        o->add<Counter>();
        bodies.push_back(o->add<eng::RigidBody>());
    }
    engine.frame(kStep);
    // Counts timed steps for the stir at 50, 100 and so on; body 4, for example, is then given
    // velocity (0, 4, 2).
    int n = 0;
    for (auto _ : state) {
        // A stir every so often keeps the pile moving through the triggers.
        if (++n % 50 == 0)
            for (size_t i = 0; i < bodies.size(); ++i) bodies[i]->setVelocity(eng::Vec3(float(i % 3) - 1, 4, float(i % 5) - 2));
        // The frame time equals the fixed step set above, so that an iteration stands for one
        // physics step.
        engine.frame(kStep);
    }
}

void BM_PhysicsStepBulletBare(benchmark::State& state) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity(btVector3(0, -9.81f, 0));
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    for (const Wall& w : kWalls) {
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(w.half.x, w.half.y, w.half.z)));
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shapes.back().get());
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(w.centre.x, w.centre.y, w.centre.z)));
        world.addCollisionObject(o.get());
        statics.push_back(std::move(o));
    }
    for (int i = 0; i < kTriggers; ++i) {
        // Half of the 1.5 edge used for the engine's zones.
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.75f, 0.75f, 0.75f)));
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shapes.back().get());
        // Without the no-contact-response flag the zones would be solid and the bodies would
        // bounce off them.
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        const eng::Vec3 p = triggerAt(i);
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
        world.addCollisionObject(o.get());
        statics.push_back(std::move(o));
    }
    for (int i = 0; i < kBodies; ++i) {
        if (i % 2)
            shapes.push_back(std::make_unique<btSphereShape>(0.4f));
        else
            shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.4f, 0.4f, 0.4f)));
        btVector3 inertia;
        shapes.back()->calculateLocalInertia(1, inertia);
        // No motion state is given, so the start position has to be set on the body itself, before
        // the world takes it in.
        btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, shapes.back().get(), inertia);
        auto b = std::make_unique<btRigidBody>(info);
        const eng::Vec3 p = bodyStart(i);
        b->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
        // A sleeping pile would make later steps cheaper, and setting a velocity does not wake a
        // body.
        b->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(b.get());
        bodies.push_back(std::move(b));
    }
    // Zero substeps makes Bullet advance by exactly the time given. With its defaults, 0.02 s
    // would run one step of 1/60 s and carry the rest over.
    world.stepSimulation(kStep, 0);
    int n = 0;
    for (auto _ : state) {
        if (++n % 50 == 0)
            for (size_t i = 0; i < bodies.size(); ++i) bodies[i]->setLinearVelocity(btVector3(float(i % 3) - 1, 4, float(i % 5) - 2));
        world.stepSimulation(kStep, 0);
    }
    // The vectors are declared after the world and so are destroyed before it; anything still
    // registered would leave the world's destructor with dangling pointers.
    for (auto& b : bodies) world.removeRigidBody(b.get());
    for (auto& o : statics) world.removeCollisionObject(o.get());
}

BENCHMARK(BM_PhysicsStep);
BENCHMARK(BM_PhysicsStepBulletBare);

}  // namespace
