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
    calls_.push_back(Call{&owner, h, dueTime, interval, ++seq_, false});
    return true;
}

void DelayedCalls::cancel(const Behaviour& owner, std::string_view handler) {
    for (auto& c : calls_)
        if (c.owner == &owner && c.handler->name == handler) c.dead = true;
}

void DelayedCalls::cancelAll(const Behaviour& owner) {
    for (auto& c : calls_)
        if (c.owner == &owner) c.dead = true;
}

bool DelayedCalls::pending(const Behaviour& owner, std::string_view handler) const {
    for (auto& c : calls_)
        if (!c.dead && c.owner == &owner && c.handler->name == handler) return true;
    return false;
}

size_t DelayedCalls::pendingCount() const {
    return static_cast<size_t>(std::count_if(calls_.begin(), calls_.end(), [](const Call& c) { return !c.dead; }));
}

void DelayedCalls::step(double now) {
    if (stepping_) return;
    stepping_ = true;
    due_.clear();
    for (size_t i = 0; i < calls_.size(); ++i)
        if (!calls_[i].dead && calls_[i].due <= now + kTimeSlack) due_.push_back(i);
    // Earliest first; calls due at the same moment keep the order they were made in.
    std::sort(due_.begin(), due_.end(), [this](size_t a, size_t b) {
        return calls_[a].due != calls_[b].due ? calls_[a].due < calls_[b].due : calls_[a].seq < calls_[b].seq;
    });
    FieldContext ctx;
    for (size_t idx : due_) {
        // Handlers may schedule more calls, which can move the vector: work on a copy.
        Call c = calls_[idx];
        if (calls_[idx].dead) continue;  // cancelled by an earlier call this frame
        if (c.owner->destroyRequested() || c.owner->object().destroyRequested()) {
            calls_[idx].dead = true;
            continue;
        }
        if (c.interval > 0) {
            // Repeat from the due time, not from now, so the rhythm does not drift.
            double next = c.due + c.interval;
            if (next <= now + kTimeSlack) next = now + c.interval;  // a long stall skips missed beats
            calls_[idx].due = next;
        } else {
            calls_[idx].dead = true;
        }
        c.handler->invoke(*c.owner, FieldValue(), ctx);
    }
    std::erase_if(calls_, [](const Call& c) { return c.dead; });
    stepping_ = false;
}

}  // namespace eng
