/*
 * Simulates particles on the CPU. Attaching registers the component with the engine's
 * ParticleSimulation, which then calls step each frame; step ages and moves the live particles,
 * then emits new ones by rate and bursts through emit and emitOne. Playing governs only that
 * automatic emission: emit works at any time, and live particles go on moving after stop. New
 * particles are appended and removals keep the order, so the list stays oldest first.
 */
#include "engine/fx/ParticleSystem.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/fx/ParticleSimulation.h"

namespace eng {

namespace {
constexpr Vec3 kGravity{0, -9.81f, 0};

// Clamped before the cast so that out-of-range colours saturate instead of wrapping; 0.5 becomes
// 127.5 and rounds to 128.
std::uint8_t channel(float v) { return static_cast<std::uint8_t>(std::lround(clamp01(v) * 255.0f)); }
}  // namespace

Colour32 Colour32::from(const Colour& c) { return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)}; }

void ParticleSystem::onAttached() { ParticleSimulation::install(engine()).systems_.push_back(this); }

// The simulation holds plain pointers, so a system must leave the list before it goes. Looking it
// up rather than installing it avoids creating a simulation during teardown.
void ParticleSystem::onDetached() {
    if (auto* s = engine().system<ParticleSimulation>()) std::erase(s->systems_, this);
}

void ParticleSystem::onEnabled() {
    if (playOnAwake) play();
}

// Seeds on the first draw only, so changing the seed field later has no effect, and stopping and
// playing again continues the same random sequence.
Random& ParticleSystem::rng() {
    if (!seeded_) {
        seeded_ = true;
        rng_.seed(seed != 0 ? static_cast<std::uint32_t>(seed)
                            : static_cast<std::uint32_t>(Random::shared().range(1, INT_MAX)));
    }
    return rng_;
}

void ParticleSystem::play() {
    if (playing_) return;
    playing_ = true;
    cycleTime_ = 0;
    rateCarry_ = 0;
    // Lets the first step fire bursts at time 0, which the half-open interval (from, to] would
    // otherwise leave out.
    freshCycle_ = true;
}

void ParticleSystem::stop() {
    playing_ = false;
    cycleTime_ = 0;
    rateCarry_ = 0;
}

void ParticleSystem::clear() { particles_.clear(); }

std::size_t ParticleSystem::getParticles(Particle* out, std::size_t capacity) const {
    const std::size_t n = std::min(capacity, particles_.size());
    std::copy_n(particles_.begin(), n, out);
    return n;
}

void ParticleSystem::setParticles(const Particle* in, std::size_t count) {
    // The limit is raised to 0 before the cast, as a negative value would turn into a huge size.
    // Entries past the limit are dropped from the end.
    count = std::min(count, static_cast<std::size_t>(std::max(maxParticles, 0)));
    particles_.assign(in, in + count);
}

int ParticleSystem::emit(int count) {
    // Room is negative when maxParticles was lowered below the live count; then nothing is
    // emitted. With a limit of 100 and 95 alive, emit(10) adds 5.
    const int room = std::max(maxParticles, 0) - static_cast<int>(particles_.size());
    const int n = std::clamp(count, 0, std::max(room, 0));
    for (int i = 0; i < n; ++i) emitOne();
    return n;
}

void ParticleSystem::emitOne() {
    Random& r = rng();
    Vec3 pos{0, 0, 0};
    Vec3 dir{0, 0, 1};
    switch (shape) {
        case ParticleShape::Cone: {
            // A point on the base disc; the further out, the more the direction leans to the rim.
            const float a = r.range(0.0f, 360.0f) * kDegToRad;
            // The root spreads points evenly over the disc's area instead of crowding its centre.
            // A draw of 0.25 gives d = 0.5: halfway out, leaning 12.5 degrees when shapeAngle is
            // 25.
            const float d = std::sqrt(r.value());
            pos = Vec3(std::cos(a), std::sin(a), 0) * (d * std::max(shapeRadius, 0.0f));
            const float lean = std::clamp(shapeAngle, 0.0f, 90.0f) * d * kDegToRad;
            dir = Vec3(std::cos(a) * std::sin(lean), std::sin(a) * std::sin(lean), std::cos(lean));
            break;
        }
        case ParticleShape::Sphere: {
            // A uniform z with a uniform angle covers the sphere's directions evenly, and the cube
            // root below fills its volume evenly.
            const float z = r.range(-1.0f, 1.0f);
            const float a = r.range(0.0f, 360.0f) * kDegToRad;
            const float s = std::sqrt(std::max(0.0f, 1 - z * z));
            dir = Vec3(s * std::cos(a), s * std::sin(a), z);
            pos = dir * (std::cbrt(r.value()) * std::max(shapeRadius, 0.0f));
            break;
        }
        case ParticleShape::Box:
            pos = Vec3(r.range(-0.5f, 0.5f) * shapeBox.x, r.range(-0.5f, 0.5f) * shapeBox.y,
                       r.range(-0.5f, 0.5f) * shapeBox.z);
            break;
    }
    Particle p;
    p.velocity = dir * r.range(startSpeed.x, startSpeed.y);
    if (worldSpace) {
        // The velocity is only rotated, so the object's scale does not change the speed. From here
        // on the particle no longer follows the object.
        const Transform& t = transform();
        p.position = t.transformPoint(pos);
        p.velocity = t.transformDirection(p.velocity);
    } else {
        p.position = pos;
    }
    p.size = std::max(0.0f, r.range(startSize.x, startSize.y));
    p.rotation = r.range(startRotation.x, startRotation.y);
    p.angularVelocity = r.range(startAngularVelocity.x, startAngularVelocity.y);
    p.colour = Colour32::from(startColour);
    p.startLifetime = std::max(0.0f, r.range(startLifetime.x, startLifetime.y));
    p.remainingLifetime = p.startLifetime;
    particles_.push_back(p);
}

namespace {
// Share of its life a particle has lived, 0 at birth to 1 at its end.
float ageOf(const Particle& p) {
    // A particle written with no lifetime counts as fully aged, which avoids dividing by zero.
    if (!(p.startLifetime > 0)) return 1;
    return clamp01(1 - p.remainingLifetime / p.startLifetime);
}
}  // namespace

// Goes straight from x to y with age: {1, 3} gives 2 at half life. The default {1, 1} returns
// early.
float ParticleSystem::drawnSizeFactor(const Particle& p) const {
    if (sizeOverLifetime.x == 1 && sizeOverLifetime.y == 1) return 1;
    return std::max(0.0f, lerp(sizeOverLifetime.x, sizeOverLifetime.y, ageOf(p)));
}

void ParticleSystem::step(float dt) {
    if (dt <= 0) return;
    // Age and move what is there, then emit: new particles show their start state this frame.
    Vec3 g = kGravity * gravityModifier;
    // Local particles turn with their object, so world gravity is brought into its space to keep
    // pulling down in the world.
    if (!worldSpace && gravityModifier != 0) g = transform().inverseTransformDirection(g);
    std::erase_if(particles_, [dt](Particle& p) {
        p.remainingLifetime -= dt;
        return p.remainingLifetime <= 0;
    });
    for (Particle& p : particles_) {
        p.velocity += g * dt;
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
    }
    if (!playing_) return;

    const float cycle = std::max(duration, 0.001f);
    const float from = cycleTime_;
    const float to = cycleTime_ + dt;
    if (emissionEnabled) {
        // The fraction is carried over so that low rates still emit: at 10 per second and steps of
        // 0.016 s each adds 0.16, and the seventh reaches 1.12, emitting one and keeping 0.12.
        rateCarry_ += std::max(emissionRate, 0.0f) * dt;
        const int n = static_cast<int>(rateCarry_);
        rateCarry_ -= static_cast<float>(n);
        emit(n);
        // Bursts due in (from, to], also those of the next cycle when this step crosses its end.
        for (const Vec2& b : bursts) {
            // With a cycle of 5, a step from 4.9 to 5.1 fires a burst at 0.05, as 5.05 lies inside
            // it. The time then wraps to 0.1, past that burst, so it does not fire twice.
            const float t = b.x;
            const bool due = (t > from && t <= to) || (freshCycle_ && t <= 0) ||
                             (looping && to > cycle && t + cycle > from && t + cycle <= to);
            if (due) emit(static_cast<int>(b.y));
        }
    }
    freshCycle_ = false;
    cycleTime_ = to;
    if (cycleTime_ >= cycle) {
        if (looping) {
            cycleTime_ = std::fmod(cycleTime_, cycle);
        } else {
            playing_ = false;
            cycleTime_ = 0;
        }
    }
}

// The lower of the two ramps wins. With fadeIn 1, fadeOut 2 and a life of 5, the share is 0.5 at
// age 0.5 and 0.25 with 0.5 seconds left.
float ParticleSystem::fadeOf(const Particle& p) const {
    float k = 1;
    if (fadeIn > 0) k = std::min(k, std::max(p.startLifetime - p.remainingLifetime, 0.0f) / fadeIn);
    if (fadeOut > 0) k = std::min(k, std::max(p.remainingLifetime, 0.0f) / fadeOut);
    return std::clamp(k, 0.0f, 1.0f);
}

}  // namespace eng
