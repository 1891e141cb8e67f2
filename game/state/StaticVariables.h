#pragma once
// The process-wide game state: public static fields that behaviours of every scene read and write
// directly. It outlives scene changes and is never written to the device; each process starts
// from the initial values below. `reset` clears the per-level values at every start of the play
// scene and leaves the run-wide ones alone.
//
// Many fields have no reader in this game; they are kept so that every scene of the game sees the
// same state and scenes made for other modes of play load unchanged.

namespace eng {
class Registry;
}  // namespace eng

// Every field of the game state, once: X(type, name, initial value, lifetime). A Level field goes
// back to its initial value at every start of the play scene (`reset`); a Run field keeps its value
// for the whole process (chosen level, vehicle, sound gate, played flags).
#define SEA_STATIC_VARIABLES(X)                                                                     \
    /* ---- Passengers ------------------------------------------------------------------------ */  \
    X(bool, isPessengerEntering, false, Level) /* boarding signal of the target zone, per level */  \
    X(bool, isPessengerLeaving, false, Level)  /* leaving signal of the target zone, per level */   \
    /* ---- Level choice and flow ------------------------------------------------------------- */  \
    X(int, LevelCounter, 1, Run)               /* level being played, 1..10; kept across scenes */  \
    X(bool, GameSuccess, false, Level)                                                              \
    X(bool, LevelEnd, false, Level)                                                                 \
    X(int, MaxLevels, 10, Run)                 /* number of levels */                               \
    X(bool, ExitNow, false, Level)             /* the objective panel of this level was handled */  \
    X(int, Score, 0, Level)                                                                         \
    X(bool, TargetPoint, false, Level)                                                              \
    X(int, Count, 0, Level)                                                                         \
    X(bool, healthbar, false, Run)                                                                  \
    X(bool, mathclamp, true, Level)                                                                 \
    /* PivotChange: camera-view counter: 0 default, 1 right, 2 up, 3 left, more keeps the last */   \
    X(int, PivotChange, 0, Level)                                                                   \
    X(bool, soundsEnabled, true, Run)          /* gate of background music and clicks; kept */      \
    X(bool, game_Pause, false, Run)                                                                 \
    X(int, selectedBus, 0, Run)                /* vehicle variant 0, 1 or 2; kept */                \
    X(int, locks, 0, Run)                                                                           \
    /* ---- Rider and animals ----------------------------------------------------------------- */  \
    X(bool, isHorseMoving, false, Level)                                                            \
    X(bool, isHorseAnimatingJumporRearUp, false, Level)                                             \
    X(int, AnimalId, 1, Run)                                                                        \
    X(int, NoofAnimalsDied, 0, Level)                                                               \
    X(int, CheetahId, 1, Run)                                                                       \
    X(bool, isTouch, false, Run)                                                                    \
    X(bool, isTouchScreen, false, Run)                                                              \
    X(bool, LionAttack, false, Level)                                                               \
    X(bool, NoSideRotate, false, Level)                                                             \
    X(bool, isStandAnimRunning, false, Level)                                                       \
    X(bool, isSwim, false, Level)                                                                   \
    /* ---- Counters of other modes of play --------------------------------------------------- */  \
    X(int, CharacterCount, 0, Level)                                                                \
    X(int, Soldier, 0, Level)                                                                       \
    X(int, Animals, 0, Level)                                                                       \
    X(int, MenCount, 0, Level)                                                                      \
    X(int, SoldierCount, 0, Level)                                                                  \
    X(int, AnimalCount, 0, Level)                                                                   \
    X(int, charactercount, 0, Level)                                                                \
    X(int, animalcount1, 0, Level)                                                                  \
    X(int, soldierscount, 0, Level)                                                                 \
    X(bool, person, false, Level)                                                                   \
    X(bool, person1, false, Level)                                                                  \
    X(bool, StartWalking, false, Level)                                                             \
    X(bool, SlowDown, false, Level)                                                                 \
    X(bool, iscolliding, false, Level)                                                              \
    X(int, parkingcounter, 1, Level)           /* boat targets completed, counted from 1 */         \
    X(int, runtimechildoffon, 0, Level)        /* index into the level's collected child objects */ \
    X(int, countforlevel, 0, Level)                                                                 \
    X(int, Parkingscounter, 0, Level)                                                               \
    X(int, coincount, 0, Level)                /* rings passed by the course player */              \
    X(int, collisioncount, 0, Level)           /* 2 for every level set up except level 1 */        \
    X(bool, iscomplete, false, Level)          /* the course player's course is complete */         \
    X(int, lossCause, 0, Level)                /* why the level was lost: a kLost* value below */   \
    /* ---- Levels played in this run: 1 once the level was set up; never cleared ------------- */  \
    X(int, level1star, 0, Run)                                                                      \
    X(int, level2star, 0, Run)                                                                      \
    X(int, level3star, 0, Run)                                                                      \
    X(int, level4star, 0, Run)                                                                      \
    X(int, level5star, 0, Run)                                                                      \
    X(int, level6star, 0, Run)                                                                      \
    X(int, level7star, 0, Run)                                                                      \
    X(int, level8star, 0, Run)                                                                      \
    X(int, level9star, 0, Run)                                                                      \
    X(int, level10star, 0, Run)

namespace game {

class StaticVariables {
public:
    StaticVariables() = default;

    // Puts every Level field of the list above back to its initial value; Run fields are left alone.
    static void reset();

    // Makes every field a global of the headless runner: "StaticVariables.LevelCounter".
    static void registerGlobals(eng::Registry& registry);

#define SEA_DECLARE_STATE_FIELD(type, name, initial, lifetime) static inline type name = initial;
    SEA_STATIC_VARIABLES(SEA_DECLARE_STATE_FIELD)
#undef SEA_DECLARE_STATE_FIELD

    // Values of lossCause, for the game-over screen.
    static constexpr int kNotLost = 0;
    static constexpr int kLostTime = 1;     // the clock ran out
    static constexpr int kLostFuel = 2;     // the tank ran dry
    static constexpr int kLostDolphin = 3;  // the dolphin caught the boat
    static constexpr int kLostRock = 4;     // the boat struck a rock and was not repaired

    // The played flag of a level 1..10, or null for any other number.
    static int* levelPlayedFlag(int level);
};

}  // namespace game
