#pragma once
// The effects manager of the water, beside the module on "UNDALIA_Module". At start it makes one
// live copy of each particle-system template the designer listed (splashes, drops, rings, ring
// foam, bubbles), parks the copies far below the scene under the module's "_particle_effects"
// child, and from then on keeps the particles of the systems that ask for it on, under or above
// the wavy surface. Emitters (fx_EffectObject) fill the copies through the module's AddFX.
//
// The templates simulate in world space: emitters write world positions, and clamping asks the
// water at them. Clamping costs one height query per live particle of each clamped system every
// 0.25 s, so clamped systems are meant to be small.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/fx/Particle.h"

namespace eng {
class ParticleSystem;
class SceneObject;
}  // namespace eng

namespace water {

class UndaliaModule;

// How a system's particles are held to the water (0.2 m clear of the wavy surface).
enum class Und_FX_ClampType {
    none = 0,          // "No Clamp"
    atSurface = 1,     // "Clamp to Surface"
    belowSurface = 2,  // "Keep Below Surface"
    aboveSurface = 3,  // "Keep Above Surface"
};
const char* clampLabel(Und_FX_ClampType kind);

class UndaliaModuleFX : public eng::Behaviour {
public:
    static void describe(eng::TypeBuilder<UndaliaModuleFX>& type);

    // ---- Designer fields -------------------------------------------------------------------
    std::vector<eng::Ref<eng::ParticleSystem>> effectsSystems;  // the templates; index k is system k
    std::vector<int> clampIndex;  // each system's clamp kind as a number: this is what is applied
    std::vector<Und_FX_ClampType> systemClampType;  // kept for the designer's tools

    // ---- Run-time state ---------------------------------------------------------------------
    std::vector<eng::Ref<eng::SceneObject>> fxObjects;  // the live copies, same indices as the templates
    eng::Ref<eng::SceneObject> fxParentObject;  // "_particle_effects" under the module object
    eng::Ref<UndaliaModule> moduleObject;
    std::vector<eng::Particle> setParticles;  // clamping buffer, grown to the largest system
    eng::Ref<eng::ParticleSystem> useParticleComponent;  // the system being clamped
    float currPXWaterPos = 0;  // metres: surface height found for the particle being clamped
    int fx = 0, px = 0;  // loop positions
    float stagger = 0;  // seconds: this manager's share of the start delay

    static int staggerOffset;
    static int staggerModulus;

    static constexpr float kParkedDepth = -10000;  // y of idle copies, out of every view
    static constexpr float kClampInterval = 0.25f;  // seconds between clamping passes
    static constexpr float kClampMargin = 0.2f;  // metres between clamped particles and the surface

    void onFirstFrame() override;
    void onQuit() override;

    // Holds the particles of every clamped system to the water; called by name every 0.25 s.
    void ClampSystems();
    // The copy of system `index`'s particle system, or null.
    eng::ParticleSystem* liveSystem(int index) const;

    // Designer-tool list edits: an empty system slot with clamp kind 0 at the end; the slot at
    // `number` out of the lists.
    void AddSystem();
    void DeleteSystem(int number);

private:
    void takeStagger();
    void makeCopies();
};

}  // namespace water
