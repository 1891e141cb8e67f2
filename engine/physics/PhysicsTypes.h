#pragma once
// Registration of the physics components and their designer fields, so that scene files can use
// them, and the set-up of an engine's physics.

namespace eng {

class Engine;

// Registers RigidBody, Collider and the collider shapes; safe to call more than once.
void registerPhysicsTypes();
// Registers the types and gives the engine its physics world (if it has none yet).
void installPhysics(Engine& engine);

}  // namespace eng
