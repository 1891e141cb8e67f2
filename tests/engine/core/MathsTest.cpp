#include <gtest/gtest.h>

#include "engine/core/Maths.h"

namespace eng {
namespace {

struct EulerCase {
    Vec3 euler;
    Vec3 forward;  // where +z goes
    Vec3 up;       // where +y goes
};

TEST(Maths, EulerConventions) {
    // Positive y swings +z towards +x; positive x tilts forward down; z rolls, applied first.
    const EulerCase cases[] = {
        {{0, 90, 0}, {1, 0, 0}, {0, 1, 0}},
        {{0, -90, 0}, {-1, 0, 0}, {0, 1, 0}},
        {{90, 0, 0}, {0, -1, 0}, {0, 0, 1}},
        {{0, 0, 90}, {0, 0, 1}, {-1, 0, 0}},
        {{90, 90, 0}, {0, -1, 0}, {1, 0, 0}},
        {{0, 90, 90}, {1, 0, 0}, {0, 0, 1}},
    };
    for (const auto& c : cases) {
        Quat q = fromEuler(c.euler);
        EXPECT_TRUE(glm::length(q * axis::forward - c.forward) < 1e-5f) << c.euler.x << "," << c.euler.y << "," << c.euler.z;
        EXPECT_TRUE(glm::length(q * axis::up - c.up) < 1e-5f) << c.euler.x << "," << c.euler.y << "," << c.euler.z;
    }
}

TEST(Maths, EulerReadsBackInZeroTo360) {
    const Vec3 rows[] = {{10, 20, 30}, {-10, -20, -30}, {350, 0, 0}, {0, 370, 0}, {45, 200, 300}, {89, 10, 0}};
    for (const Vec3& e : rows) {
        Vec3 back = toEuler(fromEuler(e));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        // Same rotation (Euler triples are not unique, rotations are).
        EXPECT_LT(angleBetween(fromEuler(back), fromEuler(e)), 1e-2f);
        EXPECT_NEAR(back.x, wrapDegrees(e.x), 1e-3f);
        EXPECT_NEAR(back.y, wrapDegrees(e.y), 1e-3f);
    }
    // Straight down: roll folds into yaw.
    Vec3 down = toEuler(fromEuler({90, 30, 20}));
    EXPECT_NEAR(down.x, 90, 1e-2f);
    EXPECT_LT(angleBetween(fromEuler(down), fromEuler({90, 30, 20})), 1e-1f);
}

TEST(Maths, InterpolationRules) {
    EXPECT_FLOAT_EQ(lerp(2, 4, 1.5f), 4);   // t clamped
    EXPECT_FLOAT_EQ(lerp(2, 4, -1), 2);
    EXPECT_FLOAT_EQ(lerpAngle(350, 10, 0.5f), 360);  // the short way through 0
    EXPECT_FLOAT_EQ(lerpAngle(10, 350, 0.25f), 5);
    EXPECT_FLOAT_EQ(deltaAngle(170, -170), 20);
    EXPECT_FLOAT_EQ(moveTowards(1, 2, 0.3f), 1.3f);
    EXPECT_FLOAT_EQ(moveTowards(1, 1.1f, 0.3f), 1.1f);  // no overshoot
    EXPECT_TRUE(approxEqual(moveTowards(Vec3(0), Vec3(3, 4, 0), 1), Vec3(0.6f, 0.8f, 0)));
    EXPECT_TRUE(approxEqual(Vec3(1, 2, 3), Vec3(1, 2, 3.000001f)));
    EXPECT_FALSE(approxEqual(Vec3(1, 2, 3), Vec3(1, 2, 3.0001f)));
    EXPECT_TRUE(approxEqual(clampMagnitude(Vec3(3, 4, 0), 2.5f), Vec3(1.5f, 2, 0)));
    EXPECT_FLOAT_EQ(smoothStep(0, 10, 0.5f), 5);
    EXPECT_FLOAT_EQ(roundHalfEven(0.5f), 0);
    EXPECT_FLOAT_EQ(roundHalfEven(1.5f), 2);
    EXPECT_FLOAT_EQ(roundHalfEven(-2.5f), -2);
    EXPECT_TRUE(glm::length(slerp(Vec3(1, 0, 0), Vec3(0, 0, 1), 0.5f) - glm::normalize(Vec3(1, 0, 1))) < 1e-5f);
    // Opposite directions on the ground turn on the ground, never through the vertical.
    Vec3 half = slerp(Vec3(0, 0, 1), Vec3(0, 0, -1), 0.5f);
    EXPECT_NEAR(half.y, 0, 1e-5f);
    EXPECT_NEAR(glm::length(half), 1, 1e-5f);
}

TEST(Maths, LookRotationPointsForwardWithUpKept) {
    Quat q = lookRotation(Vec3(1, 0, 1));
    EXPECT_TRUE(glm::length(q * axis::forward - glm::normalize(Vec3(1, 0, 1))) < 1e-5f);
    EXPECT_NEAR((q * axis::up).y, 1, 1e-5f);
    EXPECT_NEAR(toEuler(q).y, 45, 1e-3f);
}

}  // namespace
}  // namespace eng
