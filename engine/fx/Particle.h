#pragma once
// One live particle, as a particle system simulates it and as game code reads and writes it back.

#include <cstdint>

#include "engine/core/Maths.h"

namespace eng {

// 8-bit colour, each channel 0..255.
struct Colour32 {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    bool operator==(const Colour32&) const = default;
    static Colour32 from(const Colour& c);
    Colour toColour() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
};

struct Particle {
    Vec3 position{0, 0, 0};       // world units, in the system's simulation space (world or its object's)
    Vec3 velocity{0, 0, 0};       // world units per second, same space
    float size = 1;               // world units across the quad, >= 0
    float rotation = 0;           // degrees; the quad turns clockwise as the camera sees it
    float angularVelocity = 0;    // degrees per second
    Colour32 colour;              // tint of the quad
    float remainingLifetime = 1;  // seconds left; the particle goes when it reaches 0
    float startLifetime = 1;      // seconds it was given when it was emitted
    bool operator==(const Particle&) const = default;
};

}  // namespace eng
