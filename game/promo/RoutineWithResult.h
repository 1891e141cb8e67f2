#pragma once
// Runs a staged routine that produces a value on an owner behaviour and keeps what it produced,
// so that a caller can wait on `routine()` and read `result()` afterwards:
//
//   RoutineWithResult<bool> icon(*this, downloadImage(i));
//   co_await icon.routine();
//   if (!icon.result()) ...

#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

namespace game {

template <class T>
class RoutineWithResult {
public:
    // Starts the target at once on the owner; it stops with the owner.
    RoutineWithResult(eng::Behaviour& owner, eng::RoutineOf<T> target)
        : target_(owner.startRoutine(std::move(target))) {}

    // What a caller waits on.
    const eng::RoutineHandle& routine() const { return target_; }
    // The value the target produced; T{} while it runs or when it stopped without one.
    T result() const { return target_.template result<T>(); }
    bool finished() const { return target_.finished(); }

private:
    eng::RoutineHandle target_;
};

}  // namespace game
