#pragma once
// The physics world: one per engine, an engine system that runs inside each physics step.
//
// Each step: objects that game code moved since the last step are placed anew (kinematic bodies
// are swept there, others teleported); the forces gathered since the last step are applied;
// the world advances by exactly one step of the engine's fixed length; bodies that are not
// kinematic write their placement back to their transforms; contacts are gathered and handed
// out to the behaviours of both objects:
//   1. trigger exits (pairs that parted, or whose collider was disabled, deactivated or
//      destroyed),
//   2. trigger enters and collision moments (pairs that began touching), in a fixed pair order,
//   3. trigger stays (every pair still in trigger contact, including the ones that just began).
// Only runnable behaviours are called; a moment handler may deactivate or destroy anything.
// Same inputs give the same results.
//
// Layers come from SceneObject::layer(); a pair of layers can be set to ignore each other, which
// stops both contacts and triggers between them.

#include <memory>

#include "engine/core/EngineSystem.h"
#include "engine/core/Maths.h"
#include "engine/physics/RayHit.h"

namespace eng {

class Engine;
class Collider;
class RigidBody;

class PhysicsWorld : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The engine's physics world, made on first use.
    static PhysicsWorld& of(Engine& engine);

    // Metres per second squared; default (0, −9.81, 0).
    Vec3 gravity() const;
    void setGravity(const Vec3& g);

    // Layers 0..31. Ignoring is symmetric; a layer may ignore itself.
    void ignoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool layerCollisionIgnored(int layerA, int layerB) const;

    // Closest hit along the ray within maxDistance (metres, > 0) on colliders whose object's
    // layer is in mask. direction need not be unit length. False on a miss or bad input.
    bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RayHit& hit,
                 LayerMask mask = kAllLayers, TriggerHits triggers = TriggerHits::Ignore);

    // ---- Engine system hooks --------------------------------------------------------------
    void physicsStep(Engine& engine, float step) override;
    void sceneUnloading(Engine& engine, Scene& scene) override;
    void sceneLoaded(Engine& engine, Scene& scene) override;

    struct Impl;

private:
    friend class Collider;
    friend class RigidBody;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
