#pragma once
// The water's commands for the headless runner's scripts ("splash fx_ripples 3").

namespace water {

void registerWaterScriptCommands();

}  // namespace water
