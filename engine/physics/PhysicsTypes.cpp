/*
 * Makes the physics components known to the registry by name, with getter and setter pairs as
 * their properties, and sets up physics for an engine. installPhysics() registers the types before
 * it asks for the world. Registration happens once per process, while the world is requested for
 * each engine passed in.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/core/Registry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace eng {

void registerPhysicsTypes() {
    // Lets installPhysics() run for several engines without adding the types again. The flag is a
    // plain bool, so two threads must not make the first call together.
    static bool done = false;
    if (done) return;
    done = true;
    Registry& r = Registry::get();
    r.add<RigidBody>("RigidBody")
        .property("mass", &RigidBody::mass, &RigidBody::setMass)
        .property("drag", &RigidBody::drag, &RigidBody::setDrag)
        .property("angularDrag", &RigidBody::angularDrag, &RigidBody::setAngularDrag)
        .property("useGravity", &RigidBody::useGravity, &RigidBody::setUseGravity)
        .property("isKinematic", &RigidBody::isKinematic, &RigidBody::setKinematic)
        .property("constraints", &RigidBody::constraints, &RigidBody::setConstraints);
    // The shared properties are listed once here; the four shapes below name this entry as their
    // base and add only their own.
    r.add<Collider>("Collider")
        .property("isTrigger", &Collider::isTrigger, &Collider::setTrigger)
        .property("enabled", &Collider::enabled, &Collider::setEnabled)
        .property("center", &Collider::center, &Collider::setCenter);
    r.add<BoxCollider>("BoxCollider").base("Collider").property("size", &BoxCollider::size, &BoxCollider::setSize);
    r.add<SphereCollider>("SphereCollider")
        .base("Collider")
        .property("radius", &SphereCollider::radius, &SphereCollider::setRadius);
    r.add<CapsuleCollider>("CapsuleCollider")
        .base("Collider")
        .property("radius", &CapsuleCollider::radius, &CapsuleCollider::setRadius)
        .property("height", &CapsuleCollider::height, &CapsuleCollider::setHeight)
        .property("direction", &CapsuleCollider::direction, &CapsuleCollider::setDirection);
    r.add<MeshCollider>("MeshCollider").base("Collider").property("mesh", &MeshCollider::mesh, &MeshCollider::setMesh);
}

void installPhysics(Engine& engine) {
    registerPhysicsTypes();
    PhysicsWorld::of(engine);
}

}  // namespace eng
