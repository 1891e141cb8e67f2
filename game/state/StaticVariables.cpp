/*
 * Expands the field list once to reset and once to register, so a field added to the list is
 * covered by both without edits here; only the played-flag lookup names its fields by hand.
 */
#include "game/state/StaticVariables.h"

#include "engine/core/Registry.h"

namespace game {

void StaticVariables::reset() {
    // These local names give the list's lifetime tokens a value, so Run fields fail the
    // compile-time test and are not assigned.
    enum { Level, Run };
#define SEA_RESET_STATE_FIELD(type, name, initial, lifetime) \
    if constexpr (lifetime == Level) name = initial;
    SEA_STATIC_VARIABLES(SEA_RESET_STATE_FIELD)
#undef SEA_RESET_STATE_FIELD
}

void StaticVariables::registerGlobals(eng::Registry& r) {
#define SEA_REGISTER_STATE_FIELD(type, name, initial, lifetime) r.addGlobal("StaticVariables." #name, &name);
    SEA_STATIC_VARIABLES(SEA_REGISTER_STATE_FIELD)
#undef SEA_REGISTER_STATE_FIELD
}

int* StaticVariables::levelPlayedFlag(int level) {
    switch (level) {
        case 1: return &level1star;
        case 2: return &level2star;
        case 3: return &level3star;
        case 4: return &level4star;
        case 5: return &level5star;
        case 6: return &level6star;
        case 7: return &level7star;
        case 8: return &level8star;
        case 9: return &level9star;
        case 10: return &level10star;
        default: return nullptr;
    }
}

}  // namespace game
