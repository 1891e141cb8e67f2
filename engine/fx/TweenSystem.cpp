/*
 * Runs tweens as getter and setter pairs over a Vec3, with single floats carried in x. The public
 * starters fill in a Tween and hand it to add; render then writes the eased values once per frame.
 * Cancelling marks a tween dead, and dead entries are erased only outside the render pass, because
 * setters may call back into this class while the list is being walked. An anchor on the object
 * and the destructor of AlphaTarget end tweens whose subject goes away.
 */
#include "engine/fx/TweenSystem.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/fx/AlphaTarget.h"
#include "engine/fx/TweenAnchor.h"

namespace eng {

namespace {
// Lets a dying AlphaTarget, which knows no engine, reach the systems that may hold tweens on it.
// Constructor and destructor keep the list current.
std::vector<TweenSystem*>& liveSystems() {
    static std::vector<TweenSystem*> systems;
    return systems;
}

// An alpha target that is also a component is gone as soon as its removal is asked for.
bool alphaGoing(const AlphaTarget* a) {
    // AlphaTarget is not a Component itself, so the dynamic cast finds out whether this one is
    // both; for other targets the answer is false.
    auto* c = dynamic_cast<const Component*>(a);
    return c && (c->destroyRequested() || c->object().destroyRequested());
}
}  // namespace

TweenSystem& TweenSystem::install(Engine& engine) {
    if (auto* s = engine.system<TweenSystem>()) return *s;
    // Registered so that copies of a tweened object do not complain about an unknown component.
    if (!Registry::get().find<TweenAnchor>()) Registry::get().add<TweenAnchor>("TweenAnchor");
    return *engine.addSystem(std::make_unique<TweenSystem>(engine));
}

TweenSystem::TweenSystem(Engine& engine) : engine_(&engine) { liveSystems().push_back(this); }

TweenSystem::~TweenSystem() { std::erase(liveSystems(), this); }

void TweenSystem::forgetEverywhere(const AlphaTarget* target) {
    for (TweenSystem* s : liveSystems()) {
        auto drop = [&](std::vector<Tween>& list) {
            for (Tween& t : list)
                if (t.alpha == target) t.dead = true;
        };
        drop(s->tweens_);
        drop(s->pending_);
        // While render walks tweens_, erasing would invalidate its loop, so the mark alone has to
        // do until the pass ends.
        if (!s->updating_) std::erase_if(s->tweens_, [](const Tween& t) { return t.dead; });
    }
}

double TweenSystem::now(const Tween& t) const {
    return t.options.unscaledTime ? engine_->time().unscaledTime() : engine_->time().gameTime();
}

TweenId TweenSystem::add(Tween t) {
    t.id = ++nextId_;
    // The start is taken from the clock the tween chose, and render measures with the same one;
    // mixing scaled and unscaled time would give a wrong elapsed time.
    t.startTime = now(t);
    t.options.delay = std::max(t.options.delay, 0.0f);
    // One anchor serves all tweens of an object. Tweens without an object get none.
    if (t.object && !t.object->get<TweenAnchor>()) t.object->add<TweenAnchor>();
    // Tweens made while others are being written join after the pass.
    (updating_ ? pending_ : tweens_).push_back(std::move(t));
    return nextId_;
}

TweenId TweenSystem::fadeAlpha(AlphaTarget& target, float to, float seconds, TweenOptions options) {
    Tween t;
    // Holds the target by reference; its destructor marks the tween dead, so render does not call
    // these afterwards.
    t.get = [&target] { return Vec3(target.alpha(), 0, 0); };
    t.set = [&target](const Vec3& v) { target.setAlpha(clamp01(v.x)); };
    t.to = Vec3(clamp01(to), 0, 0);
    t.seconds = seconds;
    t.options = std::move(options);
    t.alpha = &target;
    // A target that is a component ties the tween to its object, so cancelAll on that object ends
    // the fade too.
    if (auto* c = dynamic_cast<Component*>(&target)) t.object = &c->object();
    return add(std::move(t));
}

TweenId TweenSystem::scaleTo(SceneObject& object, const Vec3& to, float seconds, TweenOptions options) {
    Tween t;
    Transform* tr = &object.transform();
    t.get = [tr] { return tr->localScale(); };
    t.set = [tr](const Vec3& v) { tr->setLocalScale(v); };
    t.to = to;
    t.seconds = seconds;
    t.options = std::move(options);
    t.object = &object;
    return add(std::move(t));
}

TweenId TweenSystem::moveTo(SceneObject& object, const Vec3& to, float seconds, TweenOptions options) {
    Tween t;
    Transform* tr = &object.transform();
    t.get = [tr] { return tr->localPosition(); };
    t.set = [tr](const Vec3& v) { tr->setLocalPosition(v); };
    t.to = to;
    t.seconds = seconds;
    t.options = std::move(options);
    t.object = &object;
    return add(std::move(t));
}

TweenId TweenSystem::tweenFloat(std::function<float()> get, std::function<void(float)> set, float to, float seconds,
                                TweenOptions options, SceneObject* owner) {
    // 0 tells the caller that no tween was started. Without an owner the tween runs until it
    // finishes or is cancelled by id, so whatever get and set use must last that long.
    if (!get || !set) return 0;
    Tween t;
    t.get = [g = std::move(get)] { return Vec3(g(), 0, 0); };
    t.set = [s = std::move(set)](const Vec3& v) { s(v.x); };
    t.to = Vec3(to, 0, 0);
    t.seconds = seconds;
    t.options = std::move(options);
    t.object = owner;
    return add(std::move(t));
}

// The value stays where the tween left it and onComplete does not run. The entry itself is erased
// by the next render.
void TweenSystem::cancel(TweenId id) {
    for (auto* list : {&tweens_, &pending_})
        for (Tween& t : *list)
            if (t.id == id) t.dead = true;
}

void TweenSystem::cancelAll(SceneObject& object) {
    for (auto* list : {&tweens_, &pending_})
        for (Tween& t : *list)
            if (t.object == &object) t.dead = true;
    if (!updating_) std::erase_if(tweens_, [](const Tween& t) { return t.dead; });
}

void TweenSystem::cancelAll(AlphaTarget& target) {
    for (auto* list : {&tweens_, &pending_})
        for (Tween& t : *list)
            if (t.alpha == &target) t.dead = true;
}

// Dead entries may still be in the lists, so both this and count look at the mark; a cancelled
// tween reads as ended at once.
bool TweenSystem::running(TweenId id) const {
    for (auto* list : {&tweens_, &pending_})
        for (const Tween& t : *list)
            if (t.id == id) return !t.dead;
    return false;
}

std::size_t TweenSystem::count() const {
    std::size_t n = 0;
    for (auto* list : {&tweens_, &pending_})
        for (const Tween& t : *list) n += t.dead ? 0 : 1;
    return n;
}

void TweenSystem::render(Engine&) {
    updating_ = true;
    std::vector<std::function<void()>> finished;
    for (Tween& t : tweens_) {
        if (t.dead) continue;
        if ((t.object && t.object->destroyRequested()) || (t.alpha && alphaGoing(t.alpha))) {
            t.dead = true;
            continue;
        }
        // Started at 10 with a delay of 0.5, a tween is at -0.25 and waits when the clock shows
        // 10.25; at 11 it is at 0.5, a quarter of the way if it lasts 2 seconds.
        const double elapsed = now(t) - t.startTime - t.options.delay;
        if (elapsed < 0) continue;
        if (!t.begun) {
            t.begun = true;
            // Read when the delay is over rather than in add, so the tween sets out from the value
            // as it is then, without a jump.
            t.from = t.get();
        }
        const float progress = t.seconds > 0 ? static_cast<float>(elapsed / t.seconds) : 1.0f;
        if (progress >= 1) {
            // Writes the exact end value, free of rounding from the curve. A duration of 0 or less
            // comes straight here.
            t.set(t.to);
            t.dead = true;
            if (t.options.onComplete) finished.push_back(std::move(t.options.onComplete));
            continue;
        }
        t.set(t.from + (t.to - t.from) * ease(t.options.ease, progress));
    }
    updating_ = false;
    std::erase_if(tweens_, [](const Tween& t) { return t.dead; });
    // Completion callbacks may start or cancel tweens; they run once the pass is over.
    for (auto& f : finished) f();
    // Tweens added by setters during the pass join now and get their first write in the next
    // frame. The second erase removes those cancelled by callbacks or while still pending.
    for (Tween& t : pending_) tweens_.push_back(std::move(t));
    pending_.clear();
    std::erase_if(tweens_, [](const Tween& t) { return t.dead; });
}

}  // namespace eng
