#pragma once
// Delayed calls by name: a named handler of a behaviour called after a delay, once or repeating at
// an interval, in scaled time. Pending calls end with the behaviour.
//
// The calls sit in slots that keep their place, indexed by their owner, so cancelling a
// behaviour's calls (as every behaviour's end does) looks at that behaviour's calls only; a frame
// before the earliest due time costs one comparison.

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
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
    // Fires every call due at or before the scaled time now, earliest first; calls due at the
    // same moment keep the order they were made in. A call made by a handler during this step
    // waits for the next step, whenever it is due.
    void step(double now);
    size_t pendingCount() const { return live_; }

private:
    struct Call {
        Behaviour* owner = nullptr;
        const HandlerInfo* handler = nullptr;
        double due = 0;
        float interval = 0;
        std::uint64_t seq = 0;  // order of making; 0: a free slot
    };
    void release(std::uint32_t slot);

    std::vector<Call> slots_;
    std::vector<std::uint32_t> free_;
    std::unordered_map<const Behaviour*, std::vector<std::uint32_t>> byOwner_;
    std::vector<std::pair<std::uint32_t, std::uint64_t>> due_;  // slot and the seq it had
    double nextDue_ = std::numeric_limits<double>::infinity();  // no live call is due earlier
    std::uint64_t seq_ = 0;
    size_t live_ = 0;
    bool stepping_ = false;
};

}  // namespace eng
