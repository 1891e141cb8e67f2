#include "game/state/StaticVariables.h"

#include "engine/core/Registry.h"

namespace game {

void StaticVariables::reset() {
    NoSideRotate = false;
    soldierscount = 0;
    animalcount1 = 0;
    charactercount = 0;
    CharacterCount = 0;
    GameSuccess = false;
    LevelEnd = false;
    ExitNow = false;
    isSwim = false;
    Score = 0;
    TargetPoint = false;
    Count = 0;
    mathclamp = true;
    NoofAnimalsDied = 0;
    LionAttack = false;
    isHorseMoving = false;
    isHorseAnimatingJumporRearUp = false;
    isStandAnimRunning = false;
    Soldier = 0;
    Animals = 0;
    AnimalCount = 0;
    SoldierCount = 0;
    MenCount = 0;
    person = false;
    person1 = false;
    PivotChange = 0;
    StartWalking = false;
    SlowDown = false;
    iscolliding = false;
    isPessengerEntering = false;
    isPessengerLeaving = false;
    parkingcounter = 1;
    runtimechildoffon = 0;
    countforlevel = 0;
    Parkingscounter = 0;
    coincount = 0;
    collisioncount = 0;
    iscomplete = false;
}

void StaticVariables::registerGlobals(eng::Registry& r) {
#define SEA_STATE_GLOBAL(field) r.addGlobal("StaticVariables." #field, &StaticVariables::field)
    SEA_STATE_GLOBAL(isPessengerEntering);
    SEA_STATE_GLOBAL(isPessengerLeaving);
    SEA_STATE_GLOBAL(isHorseMoving);
    SEA_STATE_GLOBAL(LevelCounter);
    SEA_STATE_GLOBAL(GameSuccess);
    SEA_STATE_GLOBAL(LevelEnd);
    SEA_STATE_GLOBAL(isHorseAnimatingJumporRearUp);
    SEA_STATE_GLOBAL(MaxLevels);
    SEA_STATE_GLOBAL(ExitNow);
    SEA_STATE_GLOBAL(Score);
    SEA_STATE_GLOBAL(TargetPoint);
    SEA_STATE_GLOBAL(AnimalId);
    SEA_STATE_GLOBAL(Count);
    SEA_STATE_GLOBAL(healthbar);
    SEA_STATE_GLOBAL(mathclamp);
    SEA_STATE_GLOBAL(NoofAnimalsDied);
    SEA_STATE_GLOBAL(CheetahId);
    SEA_STATE_GLOBAL(isTouch);
    SEA_STATE_GLOBAL(isTouchScreen);
    SEA_STATE_GLOBAL(LionAttack);
    SEA_STATE_GLOBAL(soundsEnabled);
    SEA_STATE_GLOBAL(game_Pause);
    SEA_STATE_GLOBAL(CharacterCount);
    SEA_STATE_GLOBAL(Soldier);
    SEA_STATE_GLOBAL(Animals);
    SEA_STATE_GLOBAL(MenCount);
    SEA_STATE_GLOBAL(SoldierCount);
    SEA_STATE_GLOBAL(AnimalCount);
    SEA_STATE_GLOBAL(charactercount);
    SEA_STATE_GLOBAL(animalcount1);
    SEA_STATE_GLOBAL(soldierscount);
    SEA_STATE_GLOBAL(person);
    SEA_STATE_GLOBAL(person1);
    SEA_STATE_GLOBAL(NoSideRotate);
    SEA_STATE_GLOBAL(isStandAnimRunning);
    SEA_STATE_GLOBAL(PivotChange);
    SEA_STATE_GLOBAL(StartWalking);
    SEA_STATE_GLOBAL(SlowDown);
    SEA_STATE_GLOBAL(iscolliding);
    SEA_STATE_GLOBAL(parkingcounter);
    SEA_STATE_GLOBAL(runtimechildoffon);
    SEA_STATE_GLOBAL(countforlevel);
    SEA_STATE_GLOBAL(Parkingscounter);
    SEA_STATE_GLOBAL(isSwim);
    SEA_STATE_GLOBAL(coincount);
    SEA_STATE_GLOBAL(collisioncount);
    SEA_STATE_GLOBAL(selectedBus);
    SEA_STATE_GLOBAL(level1star);
    SEA_STATE_GLOBAL(level2star);
    SEA_STATE_GLOBAL(level3star);
    SEA_STATE_GLOBAL(level4star);
    SEA_STATE_GLOBAL(level5star);
    SEA_STATE_GLOBAL(level6star);
    SEA_STATE_GLOBAL(level7star);
    SEA_STATE_GLOBAL(level8star);
    SEA_STATE_GLOBAL(level9star);
    SEA_STATE_GLOBAL(level10star);
    SEA_STATE_GLOBAL(locks);
    SEA_STATE_GLOBAL(iscomplete);
#undef SEA_STATE_GLOBAL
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
