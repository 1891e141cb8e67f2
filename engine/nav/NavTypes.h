#pragma once
// Registers "NavAgent" and "NavMeshSource" with their designer fields and handlers, so that scene
// files can use them. Call once at start-up (repeated calls are harmless).

namespace eng {

void registerNavTypes();

}  // namespace eng
