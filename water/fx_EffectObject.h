#pragma once
// An effect emitter: placed on anything that moves through the water (a bow, a stern, a fish, a
// crate). Thirty times a second, while it is within effectDistance of the module's tracked object,
// it asks the module for the water at its position, tests its rules, and when all of them pass it
// has the module emit particles into one of the effects manager's systems (AddFX) and play a
// splash sound (AddSoundFX). Where emitters sit and how they are set is scene data; nothing in the
// game calls them.
//
// Emitters update on their own schedule, every 1/30 s, their first updates staggered in 0.05 s
// steps per emitter so that a scene full of them does not query the water all in one frame.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Maths.h"

namespace eng {
class AudioClip;
}

namespace water {

class UndaliaModule;
class UndaliaModuleFX;

// What a rule tests. Every rule but none needs water under the emitter (entry 4 of the height
// query exactly 1); depth is the wavy surface minus the emitter's height, positive below it.
enum class Und_FX_Rules {
    none = 0,               // "None": always
    isUnderWater = 1,       // "Object Is Underwater": depth > 0
    isAboveWater = 2,       // "Object Is Above Water": depth <= 0
    isAtWaterSurface = 3,   // "Object Is At Surface": -0.15 < depth < 0.15
    speedIsGreater = 4,     // "Object Speed Is Greater Than": speed > threshold
    speedIsLess = 5,        // "Object Speed Is Less Than": speed < threshold
    waterDepthGreater = 6,  // "Water Depth Is Greater Than": depth > threshold
    waterDepthLess = 7,     // "Water Depth Is Less Than": depth < threshold
};
// Designer-facing labels of the rule kinds, by value.
const char* ruleLabel(Und_FX_Rules kind);

// Kept on the emitters for the designer's tools; the emission reads none of them.
enum class Und_FX_System { none = 0, bubbles = 1, rings = 2, ringfoam = 3, splash = 4, splashdrops = 5 };
enum class Und_FX_ActionType { none = 0, once = 1, repeat = 2 };
enum class Und_FX_RuleModifiers { and_ = 0, or_ = 1 };  // rules are always combined with "and"

class fx_EffectObject : public eng::Behaviour {
public:
    static void describe(eng::TypeBuilder<fx_EffectObject>& type);

    // ---- Designer fields (a pair is (minimum, maximum)) -----------------------------------
    std::vector<Und_FX_Rules> effectRule;  // the rule list; its length is the number of rules
    std::vector<int> ruleIndex;            // each rule's kind as a number: this is what is tested
    std::vector<float> effectData;         // each rule's threshold (metres or metres per second)
    int systemIndex = 0;                   // manager system to emit into, counted from 1; 0 emits nothing
    float emitSpeed = 0;                   // seconds between emissions, >= 0
    eng::Vec2 emitNum{1, 1};               // particles per emission, drawn and rounded down
    eng::Vec2 effectSize{1, 1};            // particle size range, metres
    float speedThreshold = 0;              // m/s giving the full upward launch; threshold of a rule without one
    float directionMultiplier = 0;         // m/s of launch along the emitter's up at full speed; 0 = none
    bool emitAtWaterLevel = false;         // emit at the wavy surface instead of at the emitter's height
    bool clampRot = false;                 // particle rotation follows the emitter's heading
    eng::Colour tintCol{1, 1, 1, 1};       // multiplies each emitted particle's colour, 0..1
    float effectDistance = 100;            // metres from the module's tracked object within which it works
    std::shared_ptr<eng::AudioClip> audioObj;  // splash sound; none plays no sound
    eng::Vec2 audioVol{0.9f, 1};           // sound volume range, 0..1
    eng::Vec2 audioPit{0.8f, 1.2f};        // sound pitch range
    float audioSpeed = 0;                  // minimum seconds between sounds
    eng::Vec2 effectDelay{1, 1};           // drawn into useEffectDelay (kept for the tools)
    eng::Vec2 emitTime{1, 1};              // drawn into useEmitTime (kept for the tools)
    Und_FX_ActionType actionType = Und_FX_ActionType::none;  // kept for the tools
    Und_FX_System effectSystem = Und_FX_System::none;        // kept for the tools
    std::string effectSystemName;          // kept for the tools
    std::vector<Und_FX_RuleModifiers> resetRule;  // kept for the tools
    int typeIndex = 0;                     // kept for the tools

    // ---- Run-time state ---------------------------------------------------------------------
    eng::Ref<UndaliaModule> moduleObject;
    eng::Ref<UndaliaModuleFX> fxObject;
    float currentSpeed = 0;       // m/s measured between updates (kept while standing still)
    eng::Vec3 savePos{0, 0, 0};   // position at the last update; the first update measures from here
    float currentCamDistance = 0; // metres to the tracked object
    float timerParticle = 0, timerAudio = 0, emitTimer = 0, delayTimer = 0;  // seconds
    bool delayPass = false;
    bool rulepass = false;
    std::vector<bool> ruleCheck;  // one slot per rule, made on first use
    int ruleCKNum = 0;            // rules passed at the last test
    float ruleData = 0, depth = 0;
    float currentWaterPos = 0;    // entry 3 of the last query: depth under the surface
    float isOverWater = 0;        // entry 4 of the last query
    float useEffectDelay = 1, useEmitTime = 1;
    // The last emission: count, size, velocity, rotation (degrees), spin (degrees/s), position.
    int emitN = 0;
    float emitS = 0;
    eng::Vec3 emitV{0, 0, 0};
    float emitR = 0, emitAR = 0;
    eng::Vec3 emitPos{0, 0, 0};
    float stagger = 0;  // seconds: this emitter's share of the start delay

    // Shared by every emitter: the next stagger step and how many there are before it wraps.
    static int staggerOffset;
    static int staggerModulus;

    void onFirstFrame() override;

    // The 30 Hz update, called by name.
    void SetUpdate();
    // Tests the rules and emits when they and the timers allow.
    void EmitFX();
    void EmitSoundFX();
    // Whether rule `number`, of the given kind, passes for the last query.
    bool CheckRules(int kind, int number);

    // Plain controls for other code and tools: start the schedule again with a new stagger, or
    // stop it.
    void restartUpdates();
    void stopUpdates();
    // Designer-tool list edits: a rule of kind none with threshold 0 at the end; the rule at
    // `number` out of all three lists, the rest in order.
    void AddRule();
    void DeleteRule(int number);

    static constexpr float kUpdateInterval = 0.0333f;  // seconds between updates

private:
    void takeStagger();
    // Whether a speed rule fails whatever the water: then the emission is off without asking it.
    bool failsOnSpeedAlone() const;
};

}  // namespace water
