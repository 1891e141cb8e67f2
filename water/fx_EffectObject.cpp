/*
 * Watches the water at an emitter's position and turns it into particles and sounds when a list of
 * rules passes. After onFirstFrame has found the module and started the schedule, SetUpdate drives
 * the rest: it measures speed, advances the timers, runs EmitFX and then, on its own timer,
 * EmitSoundFX. The steps talk through members: EmitFX stores the water reading that CheckRules
 * tests, and leaves rulepass and emitPos for the sound. That order must stay, or the sound would
 * follow the previous update's verdict.
 */
#include "water/fx_EffectObject.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "water/UndaliaModule.h"
#include "water/UndaliaModuleFX.h"

namespace water {

int fx_EffectObject::staggerOffset = 0;
int fx_EffectObject::staggerModulus = 20;

const char* ruleLabel(Und_FX_Rules kind) {
    switch (kind) {
        case Und_FX_Rules::none: return "None";
        case Und_FX_Rules::isUnderWater: return "Object Is Underwater";
        case Und_FX_Rules::isAboveWater: return "Object Is Above Water";
        case Und_FX_Rules::isAtWaterSurface: return "Object Is At Surface";
        case Und_FX_Rules::speedIsGreater: return "Object Speed Is Greater Than";
        case Und_FX_Rules::speedIsLess: return "Object Speed Is Less Than";
        case Und_FX_Rules::waterDepthGreater: return "Water Depth Is Greater Than";
        case Und_FX_Rules::waterDepthLess: return "Water Depth Is Less Than";
    }
    // Reached only by a number cast to the enum from outside its list. With no default case above,
    // compilers that check enum switches can warn when a new kind lacks a label.
    return "";
}

namespace {
float randomIn(eng::Engine& e, const eng::Vec2& range) { return e.random().range(range.x, range.y); }
}  // namespace

// The counter rises before use and wraps after it, so with a modulus of 20 the staggers run 0.05,
// 0.10 up to 1.00 s and then start again at 0.05. A modulus of zero or less gives every emitter
// 0.05 s and avoids a remainder by zero.
void fx_EffectObject::takeStagger() {
    staggerOffset += 1;
    stagger = static_cast<float>(staggerOffset) * 0.05f;
    if (staggerModulus > 0) staggerOffset %= staggerModulus;
    else staggerOffset = 0;
}

void fx_EffectObject::onFirstFrame() {
    eng::Engine& e = engine();
    // If no module is found here, moduleObject stays as it was; while it is empty, SetUpdate
    // returns at once although the schedule keeps running.
    if (eng::SceneObject* m = e.find("UNDALIA_Module")) {
        moduleObject = m->get<UndaliaModule>();
        fxObject = m->get<UndaliaModuleFX>();
    }
    useEmitTime = randomIn(e, emitTime);
    useEffectDelay = randomIn(e, effectDelay);
    restartUpdates();
}

void fx_EffectObject::restartUpdates() {
    takeStagger();
    // The old schedule goes first, so that a restart does not leave two running side by side. With
    // the default modulus the first update then comes 0.15 to 1.1 s later.
    cancelCall("SetUpdate");
    callRepeating("SetUpdate", stagger + 0.1f, kUpdateInterval);
}

void fx_EffectObject::stopUpdates() { cancelCall("SetUpdate"); }

void fx_EffectObject::SetUpdate() {
    if (!moduleObject) return;
    const eng::Vec3 pos = transform().position();
    const eng::SceneObject* track = moduleObject->setTrack.get();
    // Without a tracked object there is nothing to be near: the emitter rests.
    if (!track) return;
    currentCamDistance = glm::distance(pos, track->transform().position());
    // Returning here leaves the timers untouched, so time spent out of range does not count
    // towards the next emission or sound.
    if (currentCamDistance > effectDistance) return;

    // Speed over the engine's frame, not over the update interval; standing still keeps the last
    // value, and a paused frame (no time) measures nothing.
    const float dt = engine().time().frameDuration();
    if (pos != savePos && dt > 0) currentSpeed = glm::distance(savePos, pos) / dt;
    savePos = pos;
    timerParticle += dt;
    timerAudio += dt;

    EmitFX();

    if (timerAudio > audioSpeed) {
        // The timer restarts even when EmitSoundFX then declines to play, so a rule that passes
        // just afterwards waits until audioSpeed has elapsed again.
        timerAudio = 0;
        EmitSoundFX();
    }
}

void fx_EffectObject::EmitFX() {
    if (!moduleObject) return;
    eng::Engine& e = engine();
    const float dt = e.time().frameDuration();

    // 1. the emission clock
    delayPass = false;
    // The clock runs whatever the rules say, and a tick whose rules fail is lost, not saved up. It
    // restarts from 0 and drops the overshoot: with emitSpeed 0.1 and steps of 0.04 s it ticks on
    // the third step, at 0.12.
    emitTimer += dt;
    if (emitTimer >= emitSpeed) {
        emitTimer = 0;
        delayTimer = 0;
        useEffectDelay = randomIn(e, effectDelay);
        delayPass = true;
    }

    // 2. the water here (the module's shared array: read at once). A speed rule that fails fails
    // over any water, so an emitter too slow or too fast to pass does not ask: boats at rest and
    // crates that only rock cost no height query. The water values then stay as last read.
    const eng::Vec3 pos = transform().position();
    if (!failsOnSpeedAlone()) {
        const std::vector<float>& h = moduleObject->UndaliaGetHeightAll(pos);
        currentWaterPos = h.size() > 4 ? h[3] : 0.0f;
        isOverWater = h.size() > 4 ? h[4] : 0.0f;
    }

    // 3. the rules, all of them combined with "and"
    rulepass = false;
    const std::size_t rules = ruleIndex.size();
    // Scene data and the rule edits can change the number of rules, so the slots are remade
    // whenever the sizes differ.
    if (ruleCheck.size() != rules) ruleCheck.assign(rules, false);
    ruleCKNum = 0;
    for (std::size_t i = 0; i < rules; ++i) {
        ruleCheck[i] = CheckRules(ruleIndex[i], static_cast<int>(i));
        // Slots after i still hold the previous update's results, so only the count taken after
        // the last rule is meaningful.
        ruleCKNum = static_cast<int>(std::count(ruleCheck.begin(), ruleCheck.end(), true));
    }
    // An emitter without rules passes everywhere, over water or not.
    if (rules == 0 || ruleCKNum == static_cast<int>(rules)) rulepass = true;

    // 4. the emission
    if (!delayPass || !rulepass) return;
    // Rounding down means a draw of 2.9 gives 2 particles, and a draw below 1 gives none.
    emitN = static_cast<int>(std::floor(randomIn(e, emitNum)));
    emitS = randomIn(e, effectSize);
    emitV = {0, 0, 0};
    emitPos = pos;
    emitR = clampRot ? transform().eulerAngles().y + 90.0f : e.random().range(-30.0f, 10.0f);
    emitAR = e.random().range(-360.0f, 360.0f);
    // currentWaterPos is surface minus height, so adding it to the height gives the surface
    // itself: at y 2 under a surface at 2.5 the depth is 0.5 and the particles start at 2.51, just
    // clear of the water.
    if (emitAtWaterLevel) emitPos.y = pos.y + currentWaterPos + 0.01f;
    if (directionMultiplier > 0) {
        // With no threshold set, any movement gives the full launch; standing still none.
        const float factor = speedThreshold > 0 ? eng::clamp01(currentSpeed / speedThreshold)
                                                : (currentSpeed > 0 ? 1.0f : 0.0f);
        // With a threshold of 4 m/s, a speed of 1 and a multiplier of 2, the factor is 0.25 and
        // the launch 0.5 m/s. Speeds above the threshold add nothing more.
        emitV = transform().up() * (directionMultiplier * factor);
    }
    // This second timer restarts only here, and the comparison is strict: with emitSpeed 0 a
    // paused frame still ticks the clock above but emits nothing.
    if (timerParticle > emitSpeed) {
        timerParticle = 0;
        // The system number counts from 1 on the emitter and from 0 in AddFX. A size of 2 is
        // lifted by 0.8 m and passed on as 1.0 to 1.5.
        if (systemIndex >= 1) {
            emitPos.y += emitS * 0.4f;
            emitPos.x += e.random().range(-0.2f, 0.2f);
            emitPos.z += e.random().range(-0.2f, 0.2f);
            moduleObject->AddFX(systemIndex - 1, emitPos, emitN, e.random().range(0.5f, 0.75f) * emitS, emitR, emitAR,
                                emitV, tintCol);
        }
    }
}

void fx_EffectObject::EmitSoundFX() {
    if (!audioObj || !moduleObject || !rulepass) return;
    eng::Engine& e = engine();
    const float pitch = randomIn(e, audioPit);
    const float volume = randomIn(e, audioVol);
    // The sound is placed at emitPos, where the last emission was prepared, including its lift and
    // sideways scatter. It needs passing rules but no particles in the same update.
    moduleObject->AddSoundFX(audioObj, emitPos, {0, pitch, volume});
}

// Thresholds and strict comparisons must match those in CheckRules, since a true result here skips
// the water query on the promise that the rules fail anyway. The negated form also counts a NaN as
// a failure, as CheckRules does.
bool fx_EffectObject::failsOnSpeedAlone() const {
    for (std::size_t i = 0; i < ruleIndex.size(); ++i) {
        const float threshold = i < effectData.size() ? effectData[i] : speedThreshold;
        if (ruleIndex[i] == static_cast<int>(Und_FX_Rules::speedIsGreater) && !(currentSpeed > threshold)) return true;
        if (ruleIndex[i] == static_cast<int>(Und_FX_Rules::speedIsLess) && !(currentSpeed < threshold)) return true;
    }
    return false;
}

bool fx_EffectObject::CheckRules(int kind, int number) {
    // A rule without its own entry in effectData uses speedThreshold, even when it tests depth.
    ruleData = number >= 0 && static_cast<std::size_t>(number) < effectData.size() ? effectData[number] : speedThreshold;
    depth = currentWaterPos;
    if (kind == static_cast<int>(Und_FX_Rules::none)) return true;
    // This also stops the speed rules and isAboveWater away from water: a fast emitter over dry
    // land passes none of them.
    if (isOverWater != 1.0f) return false;
    switch (static_cast<Und_FX_Rules>(kind)) {
        case Und_FX_Rules::none: return true;
        case Und_FX_Rules::isUnderWater: return depth > 0;
        // A depth of exactly 0 counts as above, so over water exactly one of this rule and
        // isUnderWater passes for any ordinary depth.
        case Und_FX_Rules::isAboveWater: return depth <= 0;
        case Und_FX_Rules::isAtWaterSurface: return depth > -0.15f && depth < 0.15f;
        case Und_FX_Rules::speedIsGreater: return currentSpeed > ruleData;
        case Und_FX_Rules::speedIsLess: return currentSpeed < ruleData;
        case Und_FX_Rules::waterDepthGreater: return depth > ruleData;
        case Und_FX_Rules::waterDepthLess: return depth < ruleData;
    }
    return false;  // a kind the list does not know never passes
}

void fx_EffectObject::AddRule() {
    effectRule.push_back(Und_FX_Rules::none);
    ruleIndex.push_back(0);
    // With lists of equal length, this 0 is the new rule's own threshold, so changing its kind
    // later does not bring speedThreshold into play.
    effectData.push_back(0);
}

void fx_EffectObject::DeleteRule(int number) {
    auto eraseAt = [number](auto& list) {
        // Each list is checked against its own length, because scene data may fill them unevenly.
        // A negative or too large number changes nothing.
        if (number >= 0 && static_cast<std::size_t>(number) < list.size()) list.erase(list.begin() + number);
    };
    eraseAt(effectRule);
    eraseAt(ruleIndex);
    eraseAt(effectData);
}

// SetUpdate must stay registered under the exact text restartUpdates and stopUpdates use, as the
// schedule calls it by name. A field's text is likewise its name outside the code, separate from
// the member's.
void fx_EffectObject::describe(eng::TypeBuilder<fx_EffectObject>& type) {
    type.field("effectRule", &fx_EffectObject::effectRule)
        .field("ruleIndex", &fx_EffectObject::ruleIndex)
        .field("effectData", &fx_EffectObject::effectData)
        .field("systemIndex", &fx_EffectObject::systemIndex)
        .field("emitSpeed", &fx_EffectObject::emitSpeed)
        .field("emitNum", &fx_EffectObject::emitNum)
        .field("effectSize", &fx_EffectObject::effectSize)
        .field("speedThreshold", &fx_EffectObject::speedThreshold)
        .field("directionMultiplier", &fx_EffectObject::directionMultiplier)
        .field("emitAtWaterLevel", &fx_EffectObject::emitAtWaterLevel)
        .field("clampRot", &fx_EffectObject::clampRot)
        .field("tintCol", &fx_EffectObject::tintCol)
        .field("effectDistance", &fx_EffectObject::effectDistance)
        .field("audioObj", &fx_EffectObject::audioObj)
        .field("audioVol", &fx_EffectObject::audioVol)
        .field("audioPit", &fx_EffectObject::audioPit)
        .field("audioSpeed", &fx_EffectObject::audioSpeed)
        .field("effectDelay", &fx_EffectObject::effectDelay)
        .field("emitTime", &fx_EffectObject::emitTime)
        .field("actionType", &fx_EffectObject::actionType)
        .field("effectSystem", &fx_EffectObject::effectSystem)
        .field("effectSystemName", &fx_EffectObject::effectSystemName)
        .field("resetRule", &fx_EffectObject::resetRule)
        .field("typeIndex", &fx_EffectObject::typeIndex)
        .field("moduleObject", &fx_EffectObject::moduleObject)
        .field("fxObject", &fx_EffectObject::fxObject)
        .field("currentSpeed", &fx_EffectObject::currentSpeed)
        .field("savePos", &fx_EffectObject::savePos)
        .field("currentCamDistance", &fx_EffectObject::currentCamDistance)
        .field("timerParticle", &fx_EffectObject::timerParticle)
        .field("timerAudio", &fx_EffectObject::timerAudio)
        .field("emitTimer", &fx_EffectObject::emitTimer)
        .field("delayTimer", &fx_EffectObject::delayTimer)
        .field("rulepass", &fx_EffectObject::rulepass)
        .field("ruleCKNum", &fx_EffectObject::ruleCKNum)
        .field("currentWaterPos", &fx_EffectObject::currentWaterPos)
        .field("isOverWater", &fx_EffectObject::isOverWater)
        .field("emitN", &fx_EffectObject::emitN)
        .field("emitS", &fx_EffectObject::emitS)
        .field("emitV", &fx_EffectObject::emitV)
        .field("emitR", &fx_EffectObject::emitR)
        .field("emitAR", &fx_EffectObject::emitAR)
        .field("emitPos", &fx_EffectObject::emitPos)
        .field("stagger", &fx_EffectObject::stagger)
        .handler("SetUpdate", &fx_EffectObject::SetUpdate)
        .handler("AddRule", &fx_EffectObject::AddRule)
        .handler("DeleteRule", &fx_EffectObject::DeleteRule)
        .global("staggerOffset", &fx_EffectObject::staggerOffset)
        .global("staggerModulus", &fx_EffectObject::staggerModulus);
}

}  // namespace water
