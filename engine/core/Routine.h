#pragma once
// Staged routines: C++20 coroutines that run across frames, pausing between their steps.
//
//   Routine Player::abc() {
//       co_await WaitSeconds{1.5f};                      // scaled time: a paused game holds it
//       co_await WaitUntil{[this] { return ready; }};    // checked once per frame
//       int n = co_await countFish();                    // a RoutineOf<int>: waits, gets its value
//   }
//
// A routine belongs to the behaviour that started it and stops with it. Waits always last at least
// until the next frame. Started routines run at once up to their first wait.

#include <any>
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace eng {

class Behaviour;
class RoutineScheduler;

struct RoutineState {
    enum class Wait : std::uint8_t { Frame, Seconds, UnscaledSeconds, Until, Other };
    std::coroutine_handle<> handle;
    Behaviour* owner = nullptr;
    RoutineScheduler* scheduler = nullptr;
    Wait wait = Wait::Frame;
    double resumeAt = 0;
    std::function<bool()> until;
    std::shared_ptr<RoutineState> awaited;
    std::uint64_t suspendedFrame = 0;
    bool done = false;
    bool stopped = false;
    bool running = false;
    std::any result;
    ~RoutineState();
    bool finished() const { return done || stopped; }
};

// What a caller keeps of a started routine: whether it ended, and its value.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool valid() const { return state_ != nullptr; }
    bool finished() const { return !state_ || state_->finished(); }
    // The routine's value once it finished with one; T{} otherwise.
    template <class T>
    T result() const {
        if (state_ && state_->result.has_value()) {
            if (auto* v = std::any_cast<T>(&state_->result)) return *v;
        }
        return T{};
    }
    const std::shared_ptr<RoutineState>& state() const { return state_; }

private:
    std::shared_ptr<RoutineState> state_;
};

namespace detail {
struct RoutinePromiseBase {
    std::shared_ptr<RoutineState> state = std::make_shared<RoutineState>();
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept {
        state->done = true;
        return {};
    }
    void unhandled_exception();
};
}  // namespace detail

// A routine that produces nothing.
class Routine {
public:
    struct promise_type : detail::RoutinePromiseBase {
        Routine get_return_object() {
            state->handle = std::coroutine_handle<promise_type>::from_promise(*this);
            return Routine(state);
        }
        void return_void() noexcept {}
    };
    Routine(Routine&& o) noexcept : state_(std::exchange(o.state_, nullptr)) {}
    Routine& operator=(Routine&&) = delete;
    ~Routine();
    // Hands the coroutine to a scheduler; the Routine object is empty afterwards.
    std::shared_ptr<RoutineState> release() { return std::exchange(state_, nullptr); }

private:
    explicit Routine(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
    std::shared_ptr<RoutineState> state_;
};

// A routine that reports what it produced to the routine waiting on it.
template <class T>
class RoutineOf {
public:
    struct promise_type : detail::RoutinePromiseBase {
        RoutineOf get_return_object() {
            state->handle = std::coroutine_handle<promise_type>::from_promise(*this);
            return RoutineOf(state);
        }
        void return_value(T value) { state->result = std::move(value); }
    };
    RoutineOf(RoutineOf&& o) noexcept : state_(std::exchange(o.state_, nullptr)) {}
    RoutineOf& operator=(RoutineOf&&) = delete;
    ~RoutineOf() {
        if (state_ && state_->handle) {
            state_->handle.destroy();
            state_->handle = {};
        }
    }
    std::shared_ptr<RoutineState> release() { return std::exchange(state_, nullptr); }

private:
    explicit RoutineOf(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
    std::shared_ptr<RoutineState> state_;
};

// ---- Waits -------------------------------------------------------------------------------------

// Until the next frame.
struct WaitFrame {};
// A number of scaled seconds (time scale 0 holds it).
struct WaitSeconds { float seconds; };
// A number of real seconds, unaffected by the time scale.
struct WaitUnscaledSeconds { float seconds; };
// Until the condition holds; checked once per frame, whatever the time scale.
struct WaitUntil { std::function<bool()> condition; };

namespace detail {
// Starts a nested routine under the same owner as the routine that awaits it.
std::shared_ptr<RoutineState> startNested(RoutineState& parent, std::shared_ptr<RoutineState> child);
void suspendOn(RoutineState& st, RoutineState::Wait wait);
double schedulerTime(RoutineState& st, bool scaled);

template <class P>
RoutineState& stateOf(std::coroutine_handle<P> h) { return *h.promise().state; }

struct SimpleAwaiter {
    RoutineState::Wait wait;
    float seconds = 0;
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        RoutineState& st = stateOf(h);
        if (wait == RoutineState::Wait::Seconds || wait == RoutineState::Wait::UnscaledSeconds)
            st.resumeAt = schedulerTime(st, wait == RoutineState::Wait::Seconds) + seconds;
        st.until = std::move(condition);
        suspendOn(st, wait);
    }
    void await_resume() const noexcept {}
};

struct OtherAwaiter {
    std::shared_ptr<RoutineState> other;  // not yet started when fromRoutine is set
    bool fromRoutine = false;
    bool await_ready() const noexcept { return !fromRoutine && (!other || other->finished()); }
    template <class P>
    bool await_suspend(std::coroutine_handle<P> h) {
        RoutineState& st = stateOf(h);
        if (fromRoutine) other = startNested(st, std::move(other));
        if (!other || other->finished()) return false;  // finished at once: carry on now
        st.awaited = other;
        suspendOn(st, RoutineState::Wait::Other);
        return true;
    }
};
}  // namespace detail

inline detail::SimpleAwaiter operator co_await(WaitFrame) { return {RoutineState::Wait::Frame, 0, {}}; }
inline detail::SimpleAwaiter operator co_await(WaitSeconds w) { return {RoutineState::Wait::Seconds, w.seconds, {}}; }
inline detail::SimpleAwaiter operator co_await(WaitUnscaledSeconds w) {
    return {RoutineState::Wait::UnscaledSeconds, w.seconds, {}};
}
inline detail::SimpleAwaiter operator co_await(WaitUntil w) {
    return {RoutineState::Wait::Until, 0, std::move(w.condition)};
}

inline auto operator co_await(Routine&& r) {
    struct A : detail::OtherAwaiter {
        void await_resume() const noexcept {}
    };
    return A{{r.release(), true}};
}

template <class T>
auto operator co_await(RoutineOf<T>&& r) {
    struct A : detail::OtherAwaiter {
        T await_resume() const { return RoutineHandle(other).template result<T>(); }
    };
    return A{{r.release(), true}};
}

inline auto operator co_await(const RoutineHandle& h) {
    struct A : detail::OtherAwaiter {
        void await_resume() const noexcept {}
    };
    return A{{h.state(), false}};
}

// Runs every routine of an engine: starting, resuming when their wait is over, and stopping.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Adopts and runs the routine up to its first wait.
    RoutineHandle start(std::shared_ptr<RoutineState> state, Behaviour* owner);
    // Sets the clocks of the frame that begins (before any moment of it runs).
    void beginFrame(double scaledTime, double unscaledTime, std::uint64_t frame);
    // Resumes each routine whose wait ended, at the clocks given to beginFrame.
    void step();
    void stop(const std::shared_ptr<RoutineState>& state);
    void stopOwner(const Behaviour* owner);
    size_t pendingCount() const;

    double scaledTime() const { return scaledTime_; }
    double unscaledTime() const { return unscaledTime_; }
    std::uint64_t frame() const { return frame_; }

private:
    void resume(RoutineState& st);
    void compact();
    std::vector<std::shared_ptr<RoutineState>> states_;
    double scaledTime_ = 0;
    double unscaledTime_ = 0;
    std::uint64_t frame_ = 0;
    int depth_ = 0;
};

}  // namespace eng
