#pragma once
// Spins a prop about the world's vertical axis at 100 degrees per second, keeping any tilt it was
// placed with.

#include "engine/core/Behaviour.h"
#include "engine/core/Maths.h"

namespace game {

class Rotate : public eng::Behaviour {
public:
    static constexpr float kDegreesPerSecond = 100;

    void onFirstFrame() override;
    void onFrame() override;

private:
    eng::Vec3 angle{0, 0, 0};  // Euler degrees; only y changes
};

}  // namespace game
