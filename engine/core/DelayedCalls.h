#pragma once
// Delayed calls by name: a named handler of a behaviour called after a delay, once or repeating at
// an interval, in scaled time. Pending calls end with the behaviour.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Behaviour;
struct HandlerInfo;

class DelayedCalls {
public:
    // interval <= 0: once. Returns false (with a log line) when the type has no such handler.
    bool schedule(Behaviour& owner, std::string_view handler, double dueTime, float interval);
    void cancel(const Behaviour& owner, std::string_view handler);
    void cancelAll(const Behaviour& owner);
    bool pending(const Behaviour& owner, std::string_view handler) const;
    // Fires every call due at or before the scaled time now, earliest first.
    void step(double now);
    size_t pendingCount() const;

private:
    struct Call {
        Behaviour* owner;
        const HandlerInfo* handler;
        double due;
        float interval;
        std::uint64_t seq;
        bool dead;
    };
    std::vector<Call> calls_;
    std::vector<size_t> due_;
    std::uint64_t seq_ = 0;
    bool stepping_ = false;
};

}  // namespace eng
