#include "water/WaterTypes.h"

#include "engine/core/Registry.h"
#include "water/UndaliaModule.h"
#include "water/UndaliaModuleLib.h"
#include "water/UndaliaObject.h"
#include "water/WaterQuality.h"
#include "water/Undalia_flowGenerator.h"
#include "water/Undalia_reflectionMirror.h"
#include "water/fx_buoyancy.h"

namespace water {

void registerWaterTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    eng::Registry& r = eng::Registry::get();
    r.describe<UndaliaModule>("UndaliaModule");
    r.describe<UndaliaModuleLib>("UndaliaModuleLib");
    r.describe<UndaliaObject>("UndaliaObject");
    r.describe<Undalia_reflectionMirror>("Undalia_reflectionMirror");
    r.describe<Undalia_flowGenerator>("Undalia_flowGenerator");
    r.describe<fx_buoyancy>("fx_buoyancy");
    r.describe<WaterQuality>("WaterQuality");
}

}  // namespace water
