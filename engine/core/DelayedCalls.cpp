#include "engine/core/DelayedCalls.h"

#include <algorithm>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"

namespace eng {

namespace {
// Frame times are sums of float steps; see the same slack in Routine.cpp.
constexpr double kTimeSlack = 1e-6;
}  // namespace

bool DelayedCalls::schedule(Behaviour& owner, std::string_view handler, double dueTime, float interval) {
    const TypeInfo* type = owner.type();
    const HandlerInfo* h = type ? type->handler(handler) : nullptr;
    if (!h || h->arg != ArgKind::None) {
        logWarning("delayed call: '" + owner.object().path() + "' (" + std::string(owner.typeName()) +
                   ") has no handler without argument named '" + std::string(handler) + "'");
        return false;
    }
    std::uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    slots_[slot] = Call{&owner, h, dueTime, interval, ++seq_};
    byOwner_[&owner].push_back(slot);
    ++live_;
    nextDue_ = std::min(nextDue_, dueTime);
    return true;
}

void DelayedCalls::release(std::uint32_t slot) {
    Call& c = slots_[slot];
    if (auto it = byOwner_.find(c.owner); it != byOwner_.end()) {
        std::erase(it->second, slot);
        if (it->second.empty()) byOwner_.erase(it);
    }
    c = Call{};
    free_.push_back(slot);
    --live_;
}

void DelayedCalls::cancel(const Behaviour& owner, std::string_view handler) {
    auto it = byOwner_.find(&owner);
    if (it == byOwner_.end()) return;
    const std::vector<std::uint32_t> slots = it->second;  // release edits the owner's list
    for (std::uint32_t s : slots)
        if (slots_[s].handler->name == handler) release(s);
}

void DelayedCalls::cancelAll(const Behaviour& owner) {
    auto it = byOwner_.find(&owner);
    if (it == byOwner_.end()) return;
    const std::vector<std::uint32_t> slots = it->second;
    for (std::uint32_t s : slots) release(s);
}

bool DelayedCalls::pending(const Behaviour& owner, std::string_view handler) const {
    auto it = byOwner_.find(&owner);
    if (it == byOwner_.end()) return false;
    return std::any_of(it->second.begin(), it->second.end(),
                       [&](std::uint32_t s) { return slots_[s].handler->name == handler; });
}

void DelayedCalls::step(double now) {
    if (stepping_ || now + kTimeSlack < nextDue_) return;
    stepping_ = true;
    // One pass collects what is due and finds the earliest of the rest; calls made or repeated
    // below lower it again as they come.
    nextDue_ = std::numeric_limits<double>::infinity();
    due_.clear();
    for (std::uint32_t i = 0; i < slots_.size(); ++i) {
        const Call& c = slots_[i];
        if (c.seq == 0) continue;
        if (c.due <= now + kTimeSlack) due_.emplace_back(i, c.seq);
        else nextDue_ = std::min(nextDue_, c.due);
    }
    // Earliest first; calls due at the same moment keep the order they were made in.
    std::sort(due_.begin(), due_.end(), [this](const auto& a, const auto& b) {
        const Call& x = slots_[a.first];
        const Call& y = slots_[b.first];
        return x.due != y.due ? x.due < y.due : x.seq < y.seq;
    });
    FieldContext ctx;
    for (const auto& [slot, seq] : due_) {
        if (slots_[slot].seq != seq) continue;  // cancelled by an earlier call this frame
        // Handlers may make more calls, which can move the slots: work on a copy.
        const Call c = slots_[slot];
        if (c.owner->destroyRequested() || c.owner->object().destroyRequested()) {
            release(slot);
            continue;
        }
        if (c.interval > 0) {
            // Repeat from the due time, not from now, so the rhythm does not drift.
            double next = c.due + c.interval;
            if (next <= now + kTimeSlack) next = now + c.interval;  // a long stall skips missed beats
            slots_[slot].due = next;
            nextDue_ = std::min(nextDue_, next);
        } else {
            release(slot);
        }
        c.handler->invoke(*c.owner, FieldValue(), ctx);
    }
    stepping_ = false;
}

}  // namespace eng
