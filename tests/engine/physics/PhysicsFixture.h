/*
 * Wraps one engine with physics installed, offers helpers that place colliders and bodies in it,
 * and logs what they report as text. A test builds its objects, attaches probes, calls steps() and
 * compares the recorded lines with an expected list. Trigger and collision callbacks end in one
 * shared recorder, so the lines keep their order of arrival, and a hook can change the scene from
 * inside a callback.
 */
#pragma once
// A physics scene built in code, and a behaviour that writes down every contact moment it gets.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace eng::test {

// Records "<moment> <other object>" lines; hooks run after each recorded moment.
class ContactProbe : public Behaviour {
public:
    std::vector<std::string> lines;
    std::vector<Collision> hits;
    std::function<void(ContactProbe&, const std::string& moment, Collider& other)> hook;
    std::function<void(ContactProbe&)> onStep;   // every physics step, before the world's
    std::function<void(ContactProbe&)> eachFrame;

    void onTriggerEnter(Collider& o) override { rec("enter", o); }
    void onTriggerStay(Collider& o) override { rec("stay", o); }
    void onTriggerExit(Collider& o) override { rec("exit", o); }
    void onCollision(const Collision& c) override {
        // Stored before the line is recorded, so a hook run for a "hit" finds this collision in
        // hits.back().
        hits.push_back(c);
        rec("hit", *c.collider);
    }
    void onPhysicsStep() override {
        if (onStep) onStep(*this);
    }
    void onFrame() override {
        if (eachFrame) eachFrame(*this);
    }
    // Matches whole lines, so "stay Zone" does not count "stay ZoneA".
    int count(const std::string& line) const {
        int n = 0;
        for (auto& l : lines) n += l == line;
        return n;
    }

private:
    void rec(const std::string& moment, Collider& other) {
        // The line goes in before the hook runs, so a hook that counts lines includes the current
        // moment. The name is copied, so the line outlives the other object.
        lines.push_back(moment + " " + other.object().name());
        if (hook) hook(*this, moment, other);
    }
};

class PhysicsScene {
public:
    explicit PhysicsScene(float step = 0.02f) {
        installPhysics(engine);
        engine.time().setFixedStep(step);
        // Kept so that steps() can advance each frame by exactly the fixed step; 300 steps of 0.02
        // s make six seconds.
        step_ = step;
    }

    Engine engine;
    PhysicsWorld& world() { return *engine.system<PhysicsWorld>(); }
    float step() const { return step_; }

    SceneObject* object(const std::string& name, const Vec3& pos = Vec3(0), SceneObject* parent = nullptr) {
        SceneObject* o = engine.createObject(name, parent);
        o->transform().setLocalPosition(pos);
        return o;
    }
    // A dynamic ball: radius 0.5 m unless given, gravity on unless switched off.
    RigidBody* ball(const std::string& name, const Vec3& pos, float mass = 1, bool gravity = true, float radius = 0.5f) {
        SceneObject* o = object(name, pos);
        o->add<SphereCollider>()->setRadius(radius);
        auto* rb = o->add<RigidBody>();
        rb->setMass(mass);
        rb->setUseGravity(gravity);
        rb->setAngularDrag(0);
        return rb;
    }
    // Adds no rigid body, so the box is static unless the caller adds one to its object.
    BoxCollider* box(const std::string& name, const Vec3& pos, const Vec3& size, bool trigger = false) {
        SceneObject* o = object(name, pos);
        auto* b = o->add<BoxCollider>();
        b->setSize(size);
        b->setTrigger(trigger);
        return b;
    }
    ContactProbe* probe(SceneObject& o) { return o.add<ContactProbe>(); }
    // One engine frame of one physics step each.
    void steps(int n) {
        for (int i = 0; i < n; ++i) engine.frame(step_);
    }

private:
    float step_;
};

}  // namespace eng::test
