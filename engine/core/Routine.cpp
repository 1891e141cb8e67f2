#include "engine/core/Routine.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"

namespace eng {

namespace {
// Frame times are sums of float steps: a wait of 0.3 s must end on the frame whose clock reads 0.3
// even when the sum came out a hair short.
constexpr double kTimeSlack = 1e-6;
}  // namespace

// The coroutine frame keeps its state alive through its promise, so a state never outlives a
// live frame; frames are destroyed by their Routine object or by the scheduler.
RoutineState::~RoutineState() = default;

Routine::~Routine() {
    if (state_ && state_->handle) {
        state_->handle.destroy();
        state_->handle = {};
    }
}

void detail::RoutinePromiseBase::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        logError(std::string("routine stopped by an error: ") + e.what());
    } catch (...) {
        logError("routine stopped by an unknown error");
    }
    state->done = true;
}

std::shared_ptr<RoutineState> detail::startNested(RoutineState& parent, std::shared_ptr<RoutineState> child) {
    if (!child || !parent.scheduler) return child;
    return parent.scheduler->start(std::move(child), parent.owner).state();
}

void detail::suspendOn(RoutineState& st, RoutineState::Wait wait) {
    st.wait = wait;
    st.suspendedFrame = st.scheduler ? st.scheduler->frame() : 0;
}

double detail::schedulerTime(RoutineState& st, bool scaled) {
    if (!st.scheduler) return 0;
    return scaled ? st.scheduler->scaledTime() : st.scheduler->unscaledTime();
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& s : states_) {
        s->stopped = true;
        if (s->handle && !s->running) {
            s->handle.destroy();
            s->handle = {};
        }
    }
    states_.clear();
}

RoutineHandle RoutineScheduler::start(std::shared_ptr<RoutineState> state, Behaviour* owner) {
    if (!state || !state->handle) return RoutineHandle(state);
    state->owner = owner;
    state->scheduler = this;
    states_.push_back(state);
    resume(*state);
    return RoutineHandle(state);
}

void RoutineScheduler::resume(RoutineState& st) {
    if (st.finished() || st.running || !st.handle) return;
    st.running = true;
    st.awaited.reset();
    st.until = nullptr;
    ++depth_;
    st.handle.resume();
    --depth_;
    st.running = false;
}

void RoutineScheduler::beginFrame(double scaledTime, double unscaledTime, std::uint64_t frame) {
    scaledTime_ = scaledTime;
    unscaledTime_ = unscaledTime;
    frame_ = frame;
}

void RoutineScheduler::step() {
    const double scaledTime = scaledTime_;
    const double unscaledTime = unscaledTime_;
    const std::uint64_t frame = frame_;
    // Routines started while stepping are appended and wait for the next frame.
    const size_t count = states_.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineState& st = *states_[i];
        if (st.finished() || st.running || st.suspendedFrame >= frame) continue;
        bool ready = false;
        switch (st.wait) {
            case RoutineState::Wait::Frame: ready = true; break;
            case RoutineState::Wait::Seconds: ready = scaledTime >= st.resumeAt - kTimeSlack; break;
            case RoutineState::Wait::UnscaledSeconds: ready = unscaledTime >= st.resumeAt - kTimeSlack; break;
            case RoutineState::Wait::Until: ready = !st.until || st.until(); break;
            case RoutineState::Wait::Other: ready = !st.awaited || st.awaited->finished(); break;
        }
        if (ready) resume(*states_[i]);
    }
    compact();
}

void RoutineScheduler::stop(const std::shared_ptr<RoutineState>& state) {
    if (state) state->stopped = true;
}

void RoutineScheduler::stopOwner(const Behaviour* owner) {
    for (auto& s : states_)
        if (s->owner == owner) s->stopped = true;
    if (depth_ == 0) compact();
}

size_t RoutineScheduler::pendingCount() const {
    size_t n = 0;
    for (auto& s : states_)
        if (!s->finished()) ++n;
    return n;
}

void RoutineScheduler::compact() {
    if (depth_ != 0) return;
    std::erase_if(states_, [](const std::shared_ptr<RoutineState>& s) {
        if (!s->finished() || s->running) return false;
        // Free the coroutine frame now; the state may live on in handles for its result.
        if (s->handle) {
            s->handle.destroy();
            s->handle = {};
        }
        s->owner = nullptr;
        return true;
    });
}

}  // namespace eng
