#pragma once
// Registration of the buoyancy point "fx_buoyancy" with its fields and its update handler, the
// preset handlers of "UndaliaObject" and the module's debug switch. Called by registerWaterTypes().

namespace water {

void registerFloatingTypes();

}  // namespace water
