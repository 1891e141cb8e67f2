#pragma once
// The list of the water behaviours, so that scene files and delayed calls by name can use them:
// "UndaliaModule", "UndaliaModuleLib", "UndaliaObject", "Undalia_reflectionMirror", "fx_buoyancy".
// Each lists its own fields and handlers in its describe(). Safe to call more than once.

namespace water {

void registerWaterTypes();

}  // namespace water
