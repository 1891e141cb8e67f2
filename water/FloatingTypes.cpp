/*
 * Makes the buoyancy point, the water module and the water surface known to the engine's shared
 * registry, so that their members can be reached by name. Each type is added once, and its fields
 * or handlers are chained onto the builder that add returns. The quoted names are separate from
 * the C++ members: renaming a member leaves its registered name as it was, and data that uses the
 * name keeps matching only while the string stays the same.
 */
#include "water/FloatingTypes.h"

#include "engine/core/Registry.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "water/UndaliaModule.h"
#include "water/UndaliaObject.h"
#include "water/fx_buoyancy.h"

namespace water {

void registerFloatingTypes() {
    eng::Registry& r = eng::Registry::get();
    // Fields are bound by pointer to member, so a lookup by name reads or writes the member of one
    // particular object. SetUpdate is the one entry here that is called rather than read.
    r.add<fx_buoyancy>("fx_buoyancy")
        .field("applyToParent", &fx_buoyancy::applyToParent)
        .field("engageBuoyancy", &fx_buoyancy::engageBuoyancy)
        .field("activationRange", &fx_buoyancy::activationRange)
        .field("inheritForce", &fx_buoyancy::inheritForce)
        .field("updateSpeed", &fx_buoyancy::updateSpeed)
        .field("buoyancyOffset", &fx_buoyancy::buoyancyOffset)
        .field("buoyancyStrength", &fx_buoyancy::buoyancyStrength)
        .field("maxVerticalSpeed", &fx_buoyancy::maxVerticalSpeed)
        .field("surfaceRange", &fx_buoyancy::surfaceRange)
        .field("forceAmount", &fx_buoyancy::forceAmount)
        .field("forceHeightFactor", &fx_buoyancy::forceHeightFactor)
        .field("moduleObject", &fx_buoyancy::moduleObject)
        .field("rendererComponent", &fx_buoyancy::rendererComponent)
        .field("rigidbodyComponent", &fx_buoyancy::rigidbodyComponent)
        .field("physTarget", &fx_buoyancy::physTarget)
        .field("isEnabled", &fx_buoyancy::isEnabled)
        .field("splitFac", &fx_buoyancy::splitFac)
        .field("stagger", &fx_buoyancy::stagger)
        .field("performHeight", &fx_buoyancy::performHeight)
        .field("currRange", &fx_buoyancy::currRange)
        .field("camRange", &fx_buoyancy::camRange)
        .field("currCamPos", &fx_buoyancy::currCamPos)
        .field("heightValues", &fx_buoyancy::heightValues)
        .field("isOver", &fx_buoyancy::isOver)
        .field("waveHt", &fx_buoyancy::waveHt)
        .field("surfaceLevel", &fx_buoyancy::surfaceLevel)
        .field("forceAngles", &fx_buoyancy::forceAngles)
        .field("forceSpeed", &fx_buoyancy::forceSpeed)
        .field("waveHeight", &fx_buoyancy::waveHeight)
        .field("testObjectHeight", &fx_buoyancy::testObjectHeight)
        .field("underwaterLevel", &fx_buoyancy::underwaterLevel)
        .field("isUnderwater", &fx_buoyancy::isUnderwater)
        .field("isUnder", &fx_buoyancy::isUnder)
        .field("buoyancyFactor", &fx_buoyancy::buoyancyFactor)
        .field("forceMod", &fx_buoyancy::forceMod)
        .field("modTime", &fx_buoyancy::modTime)
        .field("waveFac", &fx_buoyancy::waveFac)
        .handler("SetUpdate", &fx_buoyancy::SetUpdate);
    // The two stagger values are registered as globals, apart from the per-object fields above.
    // The type name is written into the string as a prefix, because a global is added to the
    // registry itself and not to a type's builder.
    r.addGlobal("fx_buoyancy.staggerOffset", &fx_buoyancy::staggerOffset);
    r.addGlobal("fx_buoyancy.staggerModulus", &fx_buoyancy::staggerModulus);

    r.add<UndaliaModule>("UndaliaModule").field("showDebug", &UndaliaModule::showDebug);

    // Only handlers are registered for the surface here, no fields. PresetEditor does not go
    // through these names: it calls the PresetFile functions and ResetFlagVariables directly, so a
    // change to a handler name does not touch the panel.
    r.add<UndaliaObject>("UndaliaObject")
        .handler("PresetSetFileBuild", &UndaliaObject::PresetSetFileBuild)
        .handler("PresetGetDataBuild", &UndaliaObject::PresetGetDataBuild)
        .handler("PresetSetFile", &UndaliaObject::PresetSetFile)
        .handler("PresetGetData", &UndaliaObject::PresetGetData)
        .handler("PresetLoad", &UndaliaObject::PresetLoad)
        .handler("PresetSave", &UndaliaObject::PresetSave)
        .handler("PresetDelete", &UndaliaObject::PresetDelete)
        .handler("PresetUpdate", &UndaliaObject::PresetUpdate)
        .handler("PresetDoTransition", &UndaliaObject::PresetDoTransition)
        .handler("ResetFlagVariables", &UndaliaObject::ResetFlagVariables);
}

}  // namespace water
