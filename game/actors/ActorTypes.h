#pragma once
// Registers the actors of the play scenes (boat, fishing rig, hook and fish, cameras and the small
// scene behaviours) with their designer fields and handlers, and the path types they ride on.
// Repeated calls do nothing.

namespace game {

void registerActorTypes();

}  // namespace game
