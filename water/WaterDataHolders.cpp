/*
 * Lists the fields of three data-only behaviours for the type registry; each describe() pairs a
 * string name with a member pointer, so a field added to one of these classes stays unknown to the
 * registry until it is listed here too.
 */
#include "water/WaterDataHolders.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Registry.h"

namespace water {

void fx_soundModule::describe(eng::TypeBuilder<fx_soundModule>& type) {
    type.field("maxSounds", &fx_soundModule::maxSounds)
        .field("abovewaterSound", &fx_soundModule::abovewaterSound)
        .field("underwaterSound", &fx_soundModule::underwaterSound)
        .field("defaultSplashSound", &fx_soundModule::defaultSplashSound);
}

void fx_waveInfluencer::describe(eng::TypeBuilder<fx_waveInfluencer>& type) {
    type.field("FlowType", &fx_waveInfluencer::FlowType);
}

void utility_SaveMesh::describe(eng::TypeBuilder<utility_SaveMesh>& type) {
    type.field("saveAsset", &utility_SaveMesh::saveAsset).field("useName", &utility_SaveMesh::useName);
}

}  // namespace water
