#pragma once
// The process-wide game state: public static fields that behaviours of every scene read and write
// directly. It outlives scene changes and is never written to the device; each process starts
// from the initial values below. `reset` clears the per-level values at every start of the play
// scene and leaves the run-wide ones (chosen level, vehicle, sound gate, played flags) alone.
//
// Many fields have no reader in this game; they are kept so that every scene of the game sees the
// same state and scenes made for other modes of play load unchanged.

namespace eng {
class Registry;
}  // namespace eng

namespace game {

class StaticVariables {
public:
    StaticVariables() = default;

    // Clears the per-level fields (see the .cpp for the exact list); all others are left as they are.
    static void reset();

    // Makes every field below a global of the headless runner: "StaticVariables.LevelCounter".
    static void registerGlobals(eng::Registry& registry);

    // ---- Passengers ----------------------------------------------------------------------------
    static inline bool isPessengerEntering = false;  // boarding signal of the target zone, per level
    static inline bool isPessengerLeaving = false;   // leaving signal of the target zone, per level

    // ---- Level choice and flow -----------------------------------------------------------------
    static inline int LevelCounter = 1;  // level being played, 1..10; kept across scenes
    static inline bool GameSuccess = false;
    static inline bool LevelEnd = false;
    static inline int MaxLevels = 10;  // number of levels
    static inline bool ExitNow = false;  // the objective panel of this level was handled
    static inline int Score = 0;
    static inline bool TargetPoint = false;
    static inline int Count = 0;
    static inline bool healthbar = false;
    static inline bool mathclamp = true;
    static inline int PivotChange = 0;  // camera-view counter: 0 default, 1 right, 2 up, 3 left, more keeps the last
    static inline bool soundsEnabled = true;  // gate of background music and clicks; kept
    static inline bool game_Pause = false;
    static inline int selectedBus = 0;  // vehicle variant 0, 1 or 2; kept
    static inline int locks = 0;

    // ---- Rider and animals ---------------------------------------------------------------------
    static inline bool isHorseMoving = false;
    static inline bool isHorseAnimatingJumporRearUp = false;
    static inline int AnimalId = 1;
    static inline int NoofAnimalsDied = 0;
    static inline int CheetahId = 1;
    static inline bool isTouch = false;
    static inline bool isTouchScreen = false;
    static inline bool LionAttack = false;
    static inline bool NoSideRotate = false;
    static inline bool isStandAnimRunning = false;
    static inline bool isSwim = false;

    // ---- Counters of other modes of play -------------------------------------------------------
    static inline int CharacterCount = 0;
    static inline int Soldier = 0;
    static inline int Animals = 0;
    static inline int MenCount = 0;
    static inline int SoldierCount = 0;
    static inline int AnimalCount = 0;
    static inline int charactercount = 0;
    static inline int animalcount1 = 0;
    static inline int soldierscount = 0;
    static inline bool person = false;
    static inline bool person1 = false;
    static inline bool StartWalking = false;
    static inline bool SlowDown = false;
    static inline bool iscolliding = false;
    static inline int parkingcounter = 1;  // boat targets completed, counted from 1
    static inline int runtimechildoffon = 0;  // index into the level's collected child objects
    static inline int countforlevel = 0;
    static inline int Parkingscounter = 0;
    static inline int coincount = 0;  // rings passed by the course player
    static inline int collisioncount = 0;  // 2 for every level set up except level 1
    static inline bool iscomplete = false;  // the course player's course is complete

    // ---- Levels played in this run: 1 once the level was set up; never cleared ----------------
    static inline int level1star = 0;
    static inline int level2star = 0;
    static inline int level3star = 0;
    static inline int level4star = 0;
    static inline int level5star = 0;
    static inline int level6star = 0;
    static inline int level7star = 0;
    static inline int level8star = 0;
    static inline int level9star = 0;
    static inline int level10star = 0;

    // The played flag of a level 1..10, or null for any other number.
    static int* levelPlayedFlag(int level);
};

}  // namespace game
