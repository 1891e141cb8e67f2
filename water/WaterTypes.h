#pragma once
// Registration of the water behaviours and their public fields, so that scene files and delayed
// calls by name can use them: "UndaliaModule", "UndaliaModuleLib", "UndaliaObject",
// "Undalia_reflectionMirror". Safe to call more than once.

namespace water {

void registerWaterTypes();

}  // namespace water
