#pragma once
// A particle system: emits particles from a shape at a rate and in bursts over a duration, and
// moves them under their own velocity and a share of gravity until their lifetime runs out. Game
// code may emit on demand and read and rewrite the live particles; what it writes is kept exactly.
//
// The simulation knows nothing of drawing: ParticleBillboards turns the live particles into
// camera-facing quads for whichever renderer draws them.
//
// Particles are kept oldest first; newly emitted ones are appended at the end.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Random.h"
#include "engine/fx/Particle.h"

namespace eng {

enum class ParticleShape { Cone = 0, Sphere = 1, Box = 2 };

class ParticleSystem : public Behaviour {
public:
    // ---- Designer fields ------------------------------------------------------------------
    float duration = 5;                 // seconds of one emission cycle, > 0
    bool looping = true;                // start the cycle again at its end (else stop emitting)
    bool playOnAwake = true;            // play whenever the system becomes enabled
    Vec2 startLifetime{5, 5};           // seconds, drawn between x and y for each particle
    Vec2 startSpeed{5, 5};              // world units per second along the shape's direction
    Vec2 startSize{1, 1};               // world units
    Vec2 startRotation{0, 0};           // degrees
    Vec2 startAngularVelocity{0, 0};    // degrees per second
    Colour startColour{1, 1, 1, 1};     // 0..1 per channel, stored in 8 bits
    float fadeIn = 0;                   // seconds after its birth over which a particle's alpha rises from 0, >= 0
    float fadeOut = 0;                  // seconds before its end over which its alpha falls to 0, >= 0
    float gravityModifier = 0;          // share of world gravity (9.81 down); 0 = none
    ParticleShape shape = ParticleShape::Cone;  // 0 cone along +z, 1 sphere outwards, 2 box along +z
    float shapeAngle = 25;              // degrees, 0..90: cone half-angle at its rim
    float shapeRadius = 1;              // world units: cone base and sphere radius, >= 0
    Vec3 shapeBox{1, 1, 1};             // world units: box size
    float emissionRate = 10;            // particles per second while playing
    std::vector<Vec2> bursts;           // (seconds into the cycle, particle count) pairs
    bool emissionEnabled = true;        // false: rate and bursts stop, emit() still works
    int maxParticles = 1000;            // live particle limit, >= 0
    bool worldSpace = false;            // true: particles stay where they were emitted as the object moves
    int seed = 0;                       // random seed; 0 draws one from the engine's random source
    // Drawn size as a factor of a particle's own, from its birth (x) to the end of its life (y),
    // straight in between. The particle's size stays as it was written; only its quad changes
    // (rings that widen as they fade, spray that billows).
    Vec2 sizeOverLifetime{1, 1};        // factor >= 0

    // The share of a particle's alpha its age leaves it: 0..1 from fadeIn and fadeOut.
    float fadeOf(const Particle& p) const;

    // ---- Control ----------------------------------------------------------------------------
    // Starts the emission cycle (from its beginning unless it is already running).
    void play();
    // Stops emitting; live particles play out.
    void stop();
    // Removes every live particle.
    void clear();
    bool isPlaying() const { return playing_; }
    // Playing or still holding particles.
    bool isAlive() const { return playing_ || !particles_.empty(); }
    // Seconds into the current cycle.
    float cycleTime() const { return cycleTime_; }

    // Emits up to count particles at once with the system's own settings, whether or not it
    // plays; fewer when the limit is reached. Returns how many were emitted.
    int emit(int count);
    // The same for buttons and delayed calls.
    void emitHandler(int count) { emit(count); }

    // ---- Live particles ---------------------------------------------------------------------
    std::size_t particleCount() const { return particles_.size(); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Copies up to capacity particles, oldest first; returns how many were copied.
    std::size_t getParticles(Particle* out, std::size_t capacity) const;
    // Replaces the live particles with these (at most maxParticles of them). Particles written
    // with no lifetime left go at the next step.
    void setParticles(const Particle* in, std::size_t count);
    void setParticles(const std::vector<Particle>& in) { setParticles(in.data(), in.size()); }

    // The drawn size factor of a particle at its age.
    float drawnSizeFactor(const Particle& p) const;

    // Moves the simulation on by dt seconds (the particle simulation system calls it every frame
    // with the scaled frame time; tests may call it directly).
    void step(float dt);

    void onEnabled() override;

protected:
    void onAttached() override;
    void onDetached() override;

private:
    void emitOne();
    Random& rng();

    std::vector<Particle> particles_;
    bool playing_ = false;
    float cycleTime_ = 0;
    float rateCarry_ = 0;
    bool freshCycle_ = false;  // bursts at 0 fire at the first step after play
    Random rng_;
    bool seeded_ = false;
};

}  // namespace eng
