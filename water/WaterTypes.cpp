/*
 * Makes the water's behaviours known to the engine by name, together with the effect and audio
 * types they rely on and the water's script commands. One function does it all, and a static flag
 * turns later calls into no-ops. A new water behaviour needs its own line in that list before
 * scenes can use it by name.
 */
#include "water/WaterTypes.h"

#include "engine/audio/AudioTypes.h"
#include "engine/core/Registry.h"
#include "engine/fx/FxTypes.h"
#include "water/BetterSkyboxHandler.h"
#include "water/DiveCamera.h"
#include "water/PresetEditor.h"
#include "water/UndaliaModule.h"
#include "water/UndaliaModuleFX.h"
#include "water/UndaliaModuleLib.h"
#include "water/UndaliaObject.h"
#include "water/WaterDataHolders.h"
#include "water/WaterScriptCommands.h"
#include "water/WaterQuality.h"
#include "water/guiFPS.h"
#include "water/und_demo_InputController.h"
#include "water/Undalia_flowGenerator.h"
#include "water/Undalia_reflectionMirror.h"
#include "water/fx_EffectObject.h"
#include "water/fx_buoyancy.h"
#include "water/fx_causticModule.h"
#include "water/fx_causticObject.h"

namespace water {

void registerWaterTypes() {
    static bool done = false;
    if (done) return;
    // Set before the work starts, so a call that comes back here during registration returns at
    // once.
    done = true;
    // The water's effect objects are particle systems and sound sources.
    eng::registerFxTypes();
    eng::registerAudioTypes();
    eng::Registry& r = eng::Registry::get();
    // The quoted string is the registered name, separate from the C++ one: a class can be renamed
    // while its string stays, but a changed string no longer matches scenes that use the old one.
    r.describe<UndaliaModule>("UndaliaModule");
    r.describe<UndaliaModuleLib>("UndaliaModuleLib");
    r.describe<UndaliaObject>("UndaliaObject");
    r.describe<Undalia_reflectionMirror>("Undalia_reflectionMirror");
    r.describe<Undalia_flowGenerator>("Undalia_flowGenerator");
    r.describe<fx_buoyancy>("fx_buoyancy");
    r.describe<UndaliaModuleFX>("UndaliaModuleFX");
    r.describe<fx_EffectObject>("fx_EffectObject");
    r.describe<WaterQuality>("WaterQuality");
    r.describe<guiFPS>("guiFPS");
    r.describe<und_demo_InputController>("und_demo_InputController");
    r.describe<BetterSkyboxHandler>("BetterSkyboxHandler");
    r.describe<PresetEditor>("PresetEditor");
    r.describe<fx_soundModule>("fx_soundModule");
    r.describe<fx_waveInfluencer>("fx_waveInfluencer");
    r.describe<utility_SaveMesh>("utility_SaveMesh");
    r.describe<fx_causticModule>("fx_causticModule");
    r.describe<fx_causticObject>("fx_causticObject");
    r.describe<DiveCamera>("DiveCamera");
    registerWaterScriptCommands();
}

}  // namespace water
