/*
 * Makes working copies of the particle templates, emits splashes into them for the module and
 * holds their particles to the water surface on a timer. One index addresses a system throughout:
 * its template, its clamp kind and its copy in fxObjects. Emission and clamping both read a
 * system's particles into a buffer, change them there, write them back and play the system. Copies
 * exist only from the first frame until quit; outside that time liveSystem gives null and AddFX
 * does nothing.
 */
#include "water/UndaliaModuleFX.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/fx/ParticleSystem.h"
#include "water/UndaliaModule.h"

// Sections: 1. set-up and quit, 2. clamping, 3. emission (the module's AddFX), 4. registration.

namespace water {

int UndaliaModuleFX::staggerOffset = 0;
int UndaliaModuleFX::staggerModulus = 20;

const char* clampLabel(Und_FX_ClampType kind) {
    switch (kind) {
        case Und_FX_ClampType::none: return "No Clamp";
        case Und_FX_ClampType::atSurface: return "Clamp to Surface";
        case Und_FX_ClampType::belowSurface: return "Keep Below Surface";
        case Und_FX_ClampType::aboveSurface: return "Keep Above Surface";
    }
    return "";
}

// ---- 1. Set-up and quit -----------------------------------------------------------------------

void UndaliaModuleFX::takeStagger() {
    // Gives each manager the next delay from the shared counter so that their clamping is spread
    // over time. With the modulus at 20 the delays run 0.05, 0.10 and so on to 1.00 s, then start
    // at 0.05 again. A modulus of 0 or less would break the remainder, so the counter returns to 0
    // and each manager gets 0.05 s.
    staggerOffset += 1;
    stagger = static_cast<float>(staggerOffset) * 0.05f;
    if (staggerModulus > 0) staggerOffset %= staggerModulus;
    else staggerOffset = 0;
}

void UndaliaModuleFX::onFirstFrame() {
    fxParentObject = nullptr;
    for (const auto& child : object().children())
        if (child->name() == "_particle_effects") {
            fxParentObject = child.get();
            break;
        }
    moduleObject = object().get<UndaliaModule>();
    makeCopies();
    takeStagger();
    // Needs the copies and the stagger set above. With the modulus at 20 the first clamp falls
    // between 0.20 and 1.15 s after this call.
    callRepeating("ClampSystems", stagger + 0.15f, kClampInterval);
}

void UndaliaModuleFX::makeCopies() {
    const std::string where = "UndaliaModuleFX on '" + object().path() + "': ";
    if (effectsSystems.empty()) {
        eng::logInfo(where + "no particle templates; the water makes no splashes");
        return;
    }
    if (!fxParentObject) {
        eng::logWarning(where + "no '_particle_effects' child to hold the effects; the water makes no splashes");
        return;
    }
    eng::Engine& e = engine();
    const eng::Vec3 at{transform().position().x, kParkedDepth, transform().position().z};
    // Sized with nulls before the loop so that each copy keeps its template's index. If the second
    // of three templates is empty, slot 1 stays null and index 2 still reaches the third.
    fxObjects.assign(effectsSystems.size(), nullptr);
    bool ripples = false;
    for (std::size_t i = 0; i < effectsSystems.size(); ++i) {
        eng::ParticleSystem* original = effectsSystems[i].get();
        if (!original) {
            // The message counts systems from 1, while AddFX counts from 0: slot 0 is reported as
            // system 1.
            eng::logWarning(where + "system " + std::to_string(i + 1) + " has no template; nothing is emitted into it");
            continue;
        }
        eng::SceneObject* copy = e.instantiate(original->object(), at, transform().rotation(), fxParentObject.get());
        // The suffix is relied on elsewhere: UndaliaModule::findRipples looks for
        // "fx_ripples(Clone)".
        copy->setName(original->object().name() + "(Clone)");
        // Templates wait switched off in the scene so that they never draw; their copies work.
        copy->setActive(true);
        fxObjects[i] = copy;
        ripples = ripples || original->object().name() == "fx_ripples";
    }
    if (!ripples) eng::logInfo(where + "no 'fx_ripples' template; the water draws no ripple rings");
}

void UndaliaModuleFX::onQuit() {
    for (eng::Ref<eng::SceneObject>& copy : fxObjects)
        if (copy) engine().destroy(*copy);
    fxObjects.clear();
}

// Null covers an index out of range, a slot without a template and a copy without a
// ParticleSystem; callers skip all three alike.
eng::ParticleSystem* UndaliaModuleFX::liveSystem(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= fxObjects.size()) return nullptr;
    eng::SceneObject* copy = fxObjects[static_cast<std::size_t>(index)].get();
    return copy ? copy->get<eng::ParticleSystem>() : nullptr;
}

// ---- 2. Clamping ------------------------------------------------------------------------------

void UndaliaModuleFX::ClampSystems() {
    if (!moduleObject) return;
    for (fx = 0; fx < static_cast<int>(fxObjects.size()); ++fx) {
        // clampIndex may be shorter than fxObjects; a missing entry counts as 0, no clamping. This
        // list decides the kind here, not systemClampType.
        const int kind = static_cast<std::size_t>(fx) < clampIndex.size() ? clampIndex[static_cast<std::size_t>(fx)] : 0;
        eng::ParticleSystem* system = liveSystem(fx);
        if (!system || kind == 0) continue;
        currPXWaterPos = 0;
        useParticleComponent = system;
        if (setParticles.size() < system->particleCount()) setParticles.resize(system->particleCount());
        const std::size_t read = system->getParticles(setParticles.data(), setParticles.size());
        for (px = 0; px < static_cast<int>(read); ++px) {
            eng::Vec3& p = setParticles[static_cast<std::size_t>(px)].position;
            // Each particle asks for the height at its own position, and only its y changes. With
            // the surface at 2, kind 1 puts every particle at 2 plus the margin, while kind 2
            // lowers one at 5 to 2 minus the margin and leaves those already deeper.
            switch (kind) {
                case 1:
                    currPXWaterPos = moduleObject->UndaliaGetHeight(p, "surfaceLevel");
                    p.y = currPXWaterPos + kClampMargin;
                    break;
                case 2:
                    currPXWaterPos = moduleObject->UndaliaGetHeight(p, "surfaceLevel");
                    if (p.y > currPXWaterPos - kClampMargin) p.y = currPXWaterPos - kClampMargin;
                    break;
                case 3:
                    currPXWaterPos = moduleObject->UndaliaGetHeight(p, "surfaceLevel");
                    if (p.y < currPXWaterPos + kClampMargin) p.y = currPXWaterPos + kClampMargin;
                    break;
                default: break;  // a kind the list does not know leaves the particles alone
            }
        }
        // The changes so far are only in the buffer. An empty system is neither written nor
        // played.
        if (read > 0) {
            system->setParticles(setParticles.data(), read);
            system->play();
        }
    }
}

void UndaliaModuleFX::AddSystem() {
    effectsSystems.emplace_back();
    clampIndex.push_back(0);
    systemClampType.push_back(Und_FX_ClampType::none);
}

// Each list is tested on its own because their lengths may differ. fxObjects is not changed here.
void UndaliaModuleFX::DeleteSystem(int number) {
    auto eraseAt = [number](auto& list) {
        if (number >= 0 && static_cast<std::size_t>(number) < list.size()) list.erase(list.begin() + number);
    };
    eraseAt(effectsSystems);
    eraseAt(clampIndex);
    eraseAt(systemClampType);
}

// ---- 3. Emission ------------------------------------------------------------------------------

void UndaliaModule::AddFX(int fxSystem, const eng::Vec3& effectPos, int addRate, float addSize, float addRot,
                          float addARot, const eng::Vec3& addVeloc, const eng::Colour& addCol) {
    if (!fxObject) fxObject = object().get<UndaliaModuleFX>();
    if (!fxObject) return;
    eng::ParticleSystem* system = fxObject->liveSystem(fxSystem);
    if (!system) return;

    system->emit(addRate);
    setParticles.assign(system->particleCount(), eng::Particle{});
    const std::size_t count = system->getParticles(setParticles.data(), setParticles.size());
    if (count == 0) return;

    // A system at its limit emitted fewer: the newest addRate entries take the values anyway.
    const std::size_t first = count - std::min(count, static_cast<std::size_t>(std::max(addRate, 0)));
    // Counts on the newest particles being last in the list. With 12 alive after an addRate of 5,
    // first is 7 and entries 7 to 11 are set; with only 3 alive it is 0. A negative addRate
    // changes none.
    for (std::size_t i = first; i < count; ++i) {
        eng::Particle& p = setParticles[i];
        p.position = effectPos;
        p.size = addSize;
        p.rotation = addRot;
        p.angularVelocity = addARot;
        p.velocity = addVeloc;
        // Multiplies the colour the system gave the particle, alpha included, so an addCol of all
        // ones leaves it as emitted.
        const eng::Colour c = p.colour.toColour();
        p.colour = eng::Colour32::from({c.r * addCol.r, c.g * addCol.g, c.b * addCol.b, c.a * addCol.a});
    }
    system->setParticles(setParticles.data(), count);
    system->play();
}

// ---- 4. Registration --------------------------------------------------------------------------

void UndaliaModuleFX::describe(eng::TypeBuilder<UndaliaModuleFX>& type) {
    // The handler text "ClampSystems" must match the one onFirstFrame passes to callRepeating.
    type.field("effectsSystems", &UndaliaModuleFX::effectsSystems)
        .field("clampIndex", &UndaliaModuleFX::clampIndex)
        .field("systemClampType", &UndaliaModuleFX::systemClampType)
        .field("fxObjects", &UndaliaModuleFX::fxObjects)
        .field("fxParentObject", &UndaliaModuleFX::fxParentObject)
        .field("moduleObject", &UndaliaModuleFX::moduleObject)
        .field("currPXWaterPos", &UndaliaModuleFX::currPXWaterPos)
        .field("stagger", &UndaliaModuleFX::stagger)
        .handler("ClampSystems", &UndaliaModuleFX::ClampSystems)
        .handler("AddSystem", &UndaliaModuleFX::AddSystem)
        .handler("DeleteSystem", &UndaliaModuleFX::DeleteSystem)
        .global("staggerOffset", &UndaliaModuleFX::staggerOffset)
        .global("staggerModulus", &UndaliaModuleFX::staggerModulus);
}

}  // namespace water
