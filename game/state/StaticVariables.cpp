#include "game/state/StaticVariables.h"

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
