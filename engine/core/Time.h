#pragma once
// Frame time of an engine. Inside a physics step, frameDuration() is the fixed step, so that code
// scaling by the frame's duration behaves the same in every moment.

#include <cstdint>

namespace eng {

class Time {
public:
    // Seconds of scaled time this frame (the fixed step inside a physics step).
    float frameDuration() const { return inPhysicsStep_ ? fixedStep_ : frameDuration_; }
    float unscaledFrameDuration() const { return unscaledFrameDuration_; }
    // Seconds of scaled time between physics steps (default 0.02).
    float fixedStep() const { return fixedStep_; }
    void setFixedStep(float s) { if (s > 0) fixedStep_ = s; }
    // 1 = normal, 0 = paused; scaled time, physics steps and scaled waits stop at 0. Kept within
    // 0..kMaxTimeScale: below 0 and NaN pause, above (infinity too) runs at the top rate.
    static constexpr float kMaxTimeScale = 100;
    float timeScale() const { return timeScale_; }
    void setTimeScale(float s) { timeScale_ = s > 0 ? (s < kMaxTimeScale ? s : kMaxTimeScale) : 0; }
    // Scaled seconds since the engine started (at the physics step inside a step).
    double gameTime() const { return inPhysicsStep_ ? fixedTime_ : gameTime_; }
    double unscaledTime() const { return unscaledTime_; }
    std::uint64_t frameCount() const { return frameCount_; }
    bool inPhysicsStep() const { return inPhysicsStep_; }
    // The most physics steps one frame may run; older backlog is dropped (after a load or a stall).
    int maxStepsPerFrame() const { return maxSteps_; }
    void setMaxStepsPerFrame(int n) { if (n > 0) maxSteps_ = n; }
    // Held, the game stands still as if the application were in the background: from the next
    // frame no scaled time passes (whatever the time scale says), so no physics step, scaled
    // wait or delayed call runs; the unscaled clock goes on. A full-screen ad holds the game.
    bool held() const { return held_; }
    void setHeld(bool held) { held_ = held; }

private:
    friend class Engine;
    float frameDuration_ = 0;
    float unscaledFrameDuration_ = 0;
    float fixedStep_ = 0.02f;
    float timeScale_ = 1;
    double gameTime_ = 0;
    double fixedTime_ = 0;
    double unscaledTime_ = 0;
    double accumulator_ = 0;
    std::uint64_t frameCount_ = 0;
    bool inPhysicsStep_ = false;
    int maxSteps_ = 8;
    bool held_ = false;
};

}  // namespace eng
