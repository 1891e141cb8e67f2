/*
 * Runs a game made of scenes, objects and behaviours, one frame at a time, and hands the fixed
 * points of each frame to the registered systems. Behaviours register in creation-ordered lists
 * when they are attached, and the frame walks those lists. Destroying an object or requesting a
 * scene only records the wish: removeDestroyed and applySceneChange carry it out at the end of the
 * frame, so raw pointers in the lists stay usable while moments run. Building a scene or a copy
 * raises a counter that holds moments back, and wake sends them once everything is in place.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>

#include "engine/core/Assert.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Profile.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneLoader.h"

namespace eng {

namespace {
// One slot for the whole process, reached through a function so that it is initialised on first
// use, whatever the order of static construction elsewhere.
Engine*& currentEngine() {
    static Engine* e = nullptr;
    return e;
}

// A behaviour that throws loses that moment, not the game: one log line, and the frame goes on.
template <class F>
void guarded(Behaviour& b, const char* moment, F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        logError(std::string(b.typeName()) + " on '" + b.object().path() + "' failed in " + moment + ": " + e.what());
    } catch (...) {
        logError(std::string(b.typeName()) + " on '" + b.object().path() + "' failed in " + moment);
    }
}

// Scene building sends no moments; the scope ends it even on an early return.
struct Building {
    // A counter rather than a flag, because builds nest: a scene builder that instantiates a copy
    // takes it from 1 to 2 and back to 1, and building() stays true until the outer scope ends.
    int& depth;
    explicit Building(int& d) : depth(d) { ++depth; }
    ~Building() { --depth; }
};
}  // namespace

// ---- 1. Construction and services ------------------------------------------------------------

Engine::Engine(EngineConfig config) : config_(std::move(config)) {
    assets_.setRoot(config_.dataFolder);
    for (auto& f : config_.extraDataFolders) assets_.addSearchFolder(f);
    // The generator is shared by the process, so constructing another engine reseeds it for
    // everyone.
    Random::shared().seed(config_.seed);
    prefs_ = std::make_unique<MemoryPreferences>();
    // Both scenes carry index -1, meaning no place in the build list; reloadScene only warns until
    // a listed scene is loaded.
    scene_ = std::make_unique<Scene>(*this, "", -1);
    persistent_ = std::make_unique<Scene>(*this, "Persistent", -1);
    currentEngine() = this;
}

// The order matters: unload still calls the systems' sceneUnloading hooks and the behaviours'
// disabled moments, so systems, delayed calls and routines must be alive for it. Preferences are
// committed after that, which includes whatever those moments stored.
Engine::~Engine() {
    // Objects go before the systems they are registered with.
    if (scene_) unload(*scene_);
    if (persistent_) unload(*persistent_);
    scene_.reset();
    persistent_.reset();
    if (prefs_) prefs_->commit();
    systems_.clear();
    // A newer engine may have taken the slot; it must keep it when this one goes.
    if (currentEngine() == this) currentEngine() = nullptr;
}

Engine* Engine::current() { return currentEngine(); }

// A null store is ignored, because prefs() and the commit in each frame dereference prefs_ without
// a check.
void Engine::setPreferences(std::unique_ptr<Preferences> p) {
    if (p) prefs_ = std::move(p);
}

void Engine::addSystemErased(std::type_index type, std::unique_ptr<EngineSystem> system) {
    systems_.push_back(SystemSlot{type, std::move(system)});
    // Stable, so systems with equal order() keep the order they were added in: orders 10, 0, 10
    // run as 0, first 10, second 10.
    std::stable_sort(systems_.begin(), systems_.end(),
                     [](const SystemSlot& a, const SystemSlot& b) { return a.system->order() < b.system->order(); });
}

// The key is the static type given to addSystem, matched exactly: a system added as a derived type
// is not found by its base type.
EngineSystem* Engine::systemErased(std::type_index type) const {
    for (auto& s : systems_)
        if (s.type == type) return s.system.get();
    return nullptr;
}

void Engine::removeSystem(EngineSystem* system) {
    std::erase_if(systems_, [system](const SystemSlot& s) { return s.system.get() == system; });
}

template <class F>
void Engine::eachSystem(F&& f) {
    // A system added during a hook joins at the next hook.
    const size_t n = systems_.size();
    for (size_t i = 0; i < n && i < systems_.size(); ++i) f(*systems_[i].system);
}

// ---- 2. Objects ------------------------------------------------------------------------------

SceneObject* Engine::createObject(std::string name, SceneObject* parent) {
    // A parent decides the scene; otherwise a scene under construction takes the object, and only
    // then the active one. That lets a builder call createObject while the old scene is still
    // active.
    Scene& target = parent ? parent->scene() : (buildTarget_ ? *buildTarget_ : *scene_);
    auto obj = std::make_unique<SceneObject>(*this, target, std::move(name));
    SceneObject* raw = obj.get();
    target.roots_.push_back(std::move(obj));
    // Each new object is first filed as a root of its scene, and setParent then moves it below the
    // parent.
    if (parent) raw->setParent(parent, false);
    return raw;
}

// When both scenes hold the name, the active scene's object wins; the other lookups here search in
// the same order.
SceneObject* Engine::find(std::string_view name) const {
    if (SceneObject* o = scene_->find(name)) return o;
    return persistent_->find(name);
}

SceneObject* Engine::findWithTag(std::string_view tag) const {
    if (SceneObject* o = scene_->findWithTag(tag)) return o;
    return persistent_->findWithTag(tag);
}

std::vector<SceneObject*> Engine::findAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    scene_->findAllWithTag(tag, out);
    persistent_->findAllWithTag(tag, out);
    return out;
}

SceneObject* Engine::findPath(std::string_view path) const {
    if (SceneObject* o = scene_->findPath(path)) return o;
    return persistent_->findPath(path);
}

// First of two passes: builds the objects and empty components, parent before children, and
// records each original with its copy in map. Field values wait for the second pass, since a field
// may refer to an object further down the tree that has no copy yet.
SceneObject* Engine::instantiateTree(const SceneObject& original, SceneObject* parent,
                                     std::vector<std::pair<const SceneObject*, SceneObject*>>& map) {
    SceneObject* copy = createObject(original.name(), parent);
    map.emplace_back(&original, copy);
    copy->setTag(original.tag());
    copy->setLayer(original.layer());
    copy->setActive(original.activeSelf());
    copy->transform().setLocalPosition(original.transform().localPosition());
    copy->transform().setLocalRotation(original.transform().localRotation());
    copy->transform().setLocalScale(original.transform().localScale());
    for (auto& c : original.components()) {
        const TypeInfo* t = c->type();
        if (!t || !t->create) {
            logWarning("instantiate: '" + original.path() + "' has a component of an unregistered type; left out");
            // Keep component indices aligned so that references can be remapped by position.
            continue;
        }
        auto nc = t->create();
        nc->type_ = t;
        copy->attach(std::move(nc), t->moments);
    }
    for (auto& ch : original.children()) instantiateTree(*ch, copy, map);
    return copy;
}

SceneObject* Engine::instantiateCopy(const SceneObject& original, SceneObject* parent) {
    std::vector<std::pair<const SceneObject*, SceneObject*>> map;
    // Keeps attach from sending creation moments while the fields still hold their defaults; the
    // callers wake the copy after this scope has ended.
    Building b(building_);
    SceneObject* root = instantiateTree(original, parent, map);
    // A reference into the copied tree is redirected, one to anything outside it is kept. Copying
    // A with child B, a field on A that points to B gets the new B, while one that points to an
    // outside C still points to C.
    ObjectRemap remap = [&map](SceneObject* o) -> SceneObject* {
        for (auto& [from, to] : map)
            if (from == o) return to;
        return o;
    };
    for (auto& [from, to] : map) {
        // Counts only the components that were really copied. With an unregistered X followed by Y
        // and Z, the copy holds Y at 0 and Z at 1, so j must skip X by the same test as in
        // instantiateTree.
        size_t j = 0;
        for (auto& c : from->components()) {
            if (!c->type() || !c->type()->create) continue;
            Component& dst = *to->components()[j++];
            Behaviour* db = dst.as<Behaviour>();
            // Written straight to the field, so no moment is sent here; wake evaluates it later.
            if (auto* sb = c->as<Behaviour>(); sb && db) db->enabled_ = sb->enabled_;
            for (auto& f : c->type()->fields) f.copy(dst, *c, remap);
        }
    }
    return root;
}

SceneObject* Engine::instantiate(const SceneObject& original, SceneObject* parent) {
    SceneObject* root = instantiateCopy(original, parent);
    // Does nothing when an outer build is still running; switchTo then wakes the copy together
    // with the rest of its scene.
    wake(*root);
    return root;
}

SceneObject* Engine::instantiate(const SceneObject& original, const Vec3& position, const Quat& rotation,
                                 SceneObject* parent) {
    // Placed before waking so the creation moments see the final placement.
    SceneObject* root = instantiateCopy(original, parent);
    root->transform().setPosition(position);
    root->transform().setRotation(rotation);
    wake(*root);
    return root;
}

void Engine::wake(SceneObject& object) {
    if (building()) return;
    // The size is read again on each turn because a creation moment may attach further components.
    // An object's own behaviours are refreshed before its children's.
    for (size_t i = 0; i < object.components().size(); ++i)
        if (auto* b = object.components()[i]->as<Behaviour>()) b->refreshRunnable();
    // Creation moments may move objects about (keep one across scenes, reparent it): wake the
    // children that were there when this began, each once.
    std::vector<SceneObject*> children;
    for (auto& c : object.children()) children.push_back(c.get());
    for (SceneObject* c : children) wake(*c);
}

// Only silences and queues the object; the memory stays valid until removeDestroyed. A second
// request for the same object returns early, so it is queued once.
void Engine::destroy(SceneObject& object) {
    if (object.destroyRequested()) return;
    object.markDestroyed();
    structureChanged();
    std::vector<SceneObject*> stack{&object};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        // Descendants are switched off at once too, so that none of them receives another
        // per-frame moment while the tree waits for removal.
        for (auto& c : o->components())
            if (auto* b = c->as<Behaviour>()) b->setRunnable(false);
        for (auto& ch : o->children()) stack.push_back(ch.get());
    }
    destroyQueue_.push_back(&object);
}

void Engine::destroy(Component& component) {
    if (component.destroyRequested_) return;
    component.destroyRequested_ = true;
    structureChanged();
    if (auto* b = component.as<Behaviour>()) b->setRunnable(false);
    componentDestroyQueue_.push_back(&component);
}

// The whole tree moves, not just the given object, since ownership is held by the list of roots.
// Calling it again on a kept object changes nothing.
void Engine::keepAcrossScenes(SceneObject& object) {
    SceneObject* root = &object;
    while (root->parent()) root = root->parent();
    Scene& from = root->scene();
    if (&from == persistent_.get()) return;
    auto it = std::find_if(from.roots_.begin(), from.roots_.end(), [root](auto& p) { return p.get() == root; });
    if (it == from.roots_.end()) return;
    persistent_->roots_.push_back(std::move(*it));
    from.roots_.erase(it);
    structureChanged();  // it now sits among the kept roots, after every one already there
    std::vector<SceneObject*> stack{root};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        // Each node stores its scene, so all must be updated: unload filters the destroy queues by
        // it, and removeDestroyed looks for a root in the roots of that scene.
        o->scene_ = persistent_.get();
        for (auto& ch : o->children()) stack.push_back(ch.get());
    }
}

// Appending keeps every list in creation order. moments_ must be set before this call, as it alone
// decides which per-frame lists the behaviour joins.
void Engine::behaviourAdded(Behaviour& b) {
    behaviours_.push_back(&b);
    unstarted_.push_back(&b);
    if (b.moments_ & kMomentPhysicsStep) physicsList_.push_back(&b);
    if (b.moments_ & kMomentFrame) frameList_.push_back(&b);
    if (b.moments_ & kMomentLateFrame) lateList_.push_back(&b);
    if (b.moments_ & kMomentGuiPass) guiList_.push_back(&b);
}

// Cuts the ties that could still call into the behaviour, while it is still alive. Its address
// stays in the frame lists until compactLists, so this must be followed by one before the lists
// are walked again.
void Engine::componentRemoved(Component& c) {
    structureChanged();
    if (auto* b = c.as<Behaviour>()) {
        calls_.cancelAll(*b);
        routines_.stopOwner(b);
        b->setRunnable(false);
        removed_.push_back(b);
        behavioursDirty_ = true;
    }
}

void Engine::compactLists() {
    if (!behavioursDirty_) return;
    // Sorting once makes each membership test a binary search, which pays off as all six lists are
    // filtered in one go.
    behavioursDirty_ = false;
    // The removed pointers may dangle: compare them, never follow them.
    std::sort(removed_.begin(), removed_.end());
    auto gone = [this](Behaviour* b) { return std::binary_search(removed_.begin(), removed_.end(), b); };
    for (auto* list : {&behaviours_, &physicsList_, &frameList_, &lateList_, &guiList_, &unstarted_})
        std::erase_if(*list, gone);
    removed_.clear();
}

void Engine::objectDestroyRequested(SceneObject& o) { destroy(o); }

// Only behaviours that were sent their enabled moment get the disabled one. The flag is cleared
// before the call, so a nested or later pass does not send it twice. Parents come before children,
// and both loops go by index because a handler may add entries.
void Engine::sendDisabledBelow(SceneObject& o) {
    for (size_t i = 0; i < o.components().size(); ++i) {
        if (auto* b = o.components()[i]->as<Behaviour>(); b && b->enabledMomentSent_) {
            b->enabledMomentSent_ = false;
            b->setRunnable(false);
            b->onDisabled();
        }
    }
    for (size_t i = 0; i < o.children().size(); ++i) sendDisabledBelow(*o.children()[i]);
}

void Engine::removeDestroyed() {
    // Disabled moments may destroy more: keep going until nothing is queued.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        // Taking the queue into a local leaves an empty one behind, so requests made by the
        // moments below collect there for the next turn of the loop instead of changing the list
        // being walked.
        auto comps = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (Component* c : comps) {
            SceneObject& o = c->object();
            if (o.destroyRequested()) continue;  // goes with its object
            if (auto* b = c->as<Behaviour>(); b && b->enabledMomentSent_) {
                b->enabledMomentSent_ = false;
                b->onDisabled();
            }
            auto& list = o.components_;
            auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
            if (it == list.end()) continue;
            // Taken out of the object's list first but kept alive by owned, so onDetached and
            // componentRemoved still work on a valid component; it is freed at the end of this
            // turn.
            std::unique_ptr<Component> owned = std::move(*it);
            list.erase(it);
            owned->onDetached();
            componentRemoved(*owned);
        }
        auto objs = std::move(destroyQueue_);
        destroyQueue_.clear();
        // All disabled moments of the batch are sent before any of its objects is freed, so a
        // handler can still reach the others.
        for (SceneObject* o : objs) sendDisabledBelow(*o);
        for (SceneObject* o : objs) {
            // An object whose ancestor is also going leaves with it.
            bool ancestorGoing = false;
            for (SceneObject* p = o->parent(); p; p = p->parent())
                if (std::find(objs.begin(), objs.end(), p) != objs.end()) ancestorGoing = true;
            if (ancestorGoing) continue;
            if (o->parent()) {
                // detachChild hands over ownership, and the subtree is freed when owned leaves
                // this scope.
                auto owned = o->parent()->detachChild(o);
            } else {
                auto& roots = o->scene().roots_;
                auto it = std::find_if(roots.begin(), roots.end(), [o](auto& p) { return p.get() == o; });
                if (it != roots.end()) {
                    std::unique_ptr<SceneObject> owned = std::move(*it);
                    roots.erase(it);
                }
            }
        }
    }
    compactLists();
}

// ---- 3. Scene flow ---------------------------------------------------------------------------

bool Engine::loadBuildList() {
    // The new list is installed only when it was read without error; a bad file leaves the present
    // list as it was.
    std::string error;
    auto entries = SceneLoader::readBuildList(assets_.resolve(config_.buildList), error);
    if (!error.empty()) {
        logError("build list: " + error);
        return false;
    }
    build_ = std::move(entries);
    return true;
}

// An entry with a known name is replaced in place, so its index, and that of every other scene,
// stays the same; a new name goes to the end.
void Engine::addToBuildList(SceneEntry entry) {
    for (auto& e : build_)
        if (e.name == entry.name) { e = std::move(entry); return; }
    build_.push_back(std::move(entry));
}

int Engine::buildIndexOf(std::string_view name) const {
    for (size_t i = 0; i < build_.size(); ++i)
        if (build_[i].name == name) return static_cast<int>(i);
    return -1;
}

bool Engine::loadScene(std::string_view name) {
    int idx = buildIndexOf(name);
    if (idx < 0) {
        logError("scene '" + std::string(name) + "' is not in the build list");
        return false;
    }
    // Only notes the index. A later request in the same frame overwrites it, so the last one wins.
    pendingScene_ = idx;
    return true;
}

bool Engine::loadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(build_.size())) {
        logError("no scene at build index " + std::to_string(buildIndex));
        return false;
    }
    pendingScene_ = buildIndex;
    return true;
}

void Engine::reloadScene() {
    if (scene_->buildIndex() >= 0) {
        pendingScene_ = scene_->buildIndex();
    } else {
        logWarning("reload: the active scene is not in the build list");
    }
}

bool Engine::loadSceneNow(std::string_view name) {
    int idx = buildIndexOf(name);
    if (idx < 0) {
        logError("scene '" + std::string(name) + "' is not in the build list");
        return false;
    }
    return loadSceneNow(idx);
}

bool Engine::loadSceneNow(int buildIndex) {
    // A swap frees the old scene's objects, while the loops in frame() still hold pointers to its
    // behaviours. The plain check below refuses the call even if the assertion lets execution
    // continue.
    ENG_ASSERT(!inFrame_, "Scenes cannot be swapped inside a frame; call loadScene() to change after it.");
    if (inFrame_) return false;
    if (buildIndex < 0 || buildIndex >= static_cast<int>(build_.size())) {
        logError("no scene at build index " + std::to_string(buildIndex));
        return false;
    }
    // A direct load replaces an earlier request; left in place, that request would swap the scene
    // again after the next frame.
    pendingScene_.reset();
    return switchTo(build_[static_cast<size_t>(buildIndex)], buildIndex);
}

bool Engine::loadSceneFileNow(const std::string& file, const std::string& name) {
    ENG_ASSERT(!inFrame_, "Scenes cannot be swapped inside a frame; call loadScene() to change after it.");
    if (inFrame_) return false;
    // Without a name the file's stem is used: "scenes/level1.json" becomes "level1". The null
    // build function makes switchTo read the file.
    SceneEntry e{name.empty() ? std::filesystem::path(file).stem().string() : name, file, nullptr};
    // The index is that of a build list entry with the same name, or -1 if there is none.
    return switchTo(e, buildIndexOf(e.name));
}

// Only raises a flag for the caller of frame() to poll; the current frame runs to its end, and
// sendQuit is a separate call.
void Engine::quit() { quit_ = true; }

void Engine::sendQuit() {
    if (quitSent_) return;
    // Set before the loop, so a quit moment that calls sendQuit again does not start a second
    // round.
    quitSent_ = true;
    for (size_t i = 0; i < behaviours_.size(); ++i)
        if (Behaviour* b = behaviours_[i]; b->runnable_) guarded(*b, "quit", [b] { b->onQuit(); });
}

void Engine::applySceneChange() {
    if (!pendingScene_) return;
    int idx = *pendingScene_;
    // Cleared before the switch, so a loadScene() made by a creation moment of the new scene
    // survives and is applied after the next frame.
    pendingScene_.reset();
    switchTo(build_[static_cast<size_t>(idx)], idx);
}

void Engine::unload(Scene& scene) {
    // Systems hear of it first, while every object of the scene can still be inspected.
    eachSystem([&](EngineSystem& s) { s.sceneUnloading(*this, scene); });
    for (auto& r : scene.roots_) {
        r->markDestroyed();
        sendDisabledBelow(*r);
    }
    // Whatever of this scene was queued for destruction goes now with the rest.
    std::erase_if(destroyQueue_, [&](SceneObject* o) { return &o->scene() == &scene; });
    std::erase_if(componentDestroyQueue_, [&](Component* c) { return &c->object().scene() == &scene; });
    while (!scene.roots_.empty()) scene.roots_.pop_back();
    compactLists();
}

// Builds the next scene beside the active one and gives up the old one only after success. A false
// return therefore leaves the active scene as it was.
bool Engine::switchTo(const SceneEntry& entry, int index) {
    auto next = std::make_unique<Scene>(*this, entry.name, index);
    bool ok = true;
    {
        // This scope must close before the wake calls at the end, since wake returns at once while
        // building() is true.
        Building b(building_);
        buildTarget_ = next.get();
        // A build function has no way to report failure, so only the file route can be refused.
        if (entry.build) {
            entry.build(*this);
        } else {
            std::string error;
            ok = SceneLoader::load(*this, *next, entry.file, error);
            if (!ok) logError(error);
        }
        buildTarget_ = nullptr;
        if (!ok) {
            // The refused scene goes without a single moment; the old one plays on.
            while (!next->roots_.empty()) next->roots_.pop_back();
            compactLists();
            return false;
        }
    }
    unload(*scene_);
    scene_ = std::move(next);
    currentEntry_ = entry;
    time_.accumulator_ = 0;  // a load does not owe physics steps for the time it took
    logInfo("scene loaded: " + entry.name);
    eachSystem([&](EngineSystem& s) { s.sceneLoaded(*this, *scene_); });
    // A copy of the list, because creation moments may add roots or move one to the persistent
    // scene, which would upset a walk over roots_ itself.
    std::vector<SceneObject*> roots;
    for (auto& r : scene_->roots_) roots.push_back(r.get());
    for (SceneObject* r : roots) wake(*r);
    return true;
}

// ---- 4. The frame ----------------------------------------------------------------------------

void Engine::runFirstFrames() {
    if (unstarted_.empty()) return;
    // Covers behaviours created by another's first-frame moment as well; the ones not runnable yet
    // (inactive, disabled) wait for a later frame.
    std::vector<Behaviour*> waiting;
    for (size_t i = 0; i < unstarted_.size(); ++i) {
        Behaviour* b = unstarted_[i];
        if (b->runnable_ && !b->started_) {
            // Marked before the call, so a first-frame moment that throws is logged once and not
            // tried again next frame.
            b->markStarted();
            guarded(*b, "first frame", [b] { b->onFirstFrame(); });
        } else if (!b->started_) {
            waiting.push_back(b);
        }
    }
    // Behaviours appended during the loop were already visited, since the size is read on each
    // turn, so replacing the list loses none of them.
    unstarted_ = std::move(waiting);
}

void Engine::frame(float unscaledSeconds) {
    ENG_PROFILE_SCOPE("frame");
    ENG_ASSERT(!inFrame_, "Engine::frame() was called from inside a frame.");
    // The negated comparison also catches NaN, for which every comparison is false; isfinite
    // catches infinity. Such input runs a frame of zero length.
    if (!(unscaledSeconds >= 0) || !std::isfinite(unscaledSeconds)) unscaledSeconds = 0;
    inFrame_ = true;
    ++time_.frameCount_;
    time_.unscaledFrameDuration_ = unscaledSeconds;
    // Holding stops game time only; unscaled time runs on. At a time scale of 0.5, a frame of 0.02
    // s adds 0.01 s to gameTime_ and 0.02 s to unscaledTime_.
    time_.frameDuration_ = time_.held_ ? 0.0f : unscaledSeconds * time_.timeScale_;
    time_.gameTime_ += time_.frameDuration_;
    time_.unscaledTime_ += unscaledSeconds;
    routines_.beginFrame(time_.gameTime_, time_.unscaledTime_, time_.frameCount_);

    input_.beginFrame();
    eachSystem([&](EngineSystem& s) { s.frameStart(*this); });
    runFirstFrames();

    // Physics at the fixed step, from an accumulator; an old backlog is dropped, not replayed.
    const double step = time_.fixedStep_;
    // The remainder carries over to later frames. With a step of 0.02 and at most 5 steps, a frame
    // of 0.05 runs two steps and leaves 0.01, while one of 0.5 is cut to 0.1 and runs five.
    time_.accumulator_ += time_.frameDuration_;
    const double cap = step * time_.maxSteps_;
    if (time_.accumulator_ > cap) time_.accumulator_ = cap;
    // The small tolerance lets a sum that rounding left just short of a full step count as one.
    // The subtraction may then end slightly below zero, which is set back to 0 after the loop.
    while (time_.accumulator_ >= step - 1e-9) {
        time_.accumulator_ -= step;
        time_.fixedTime_ += step;
        time_.inPhysicsStep_ = true;
        // Behaviours created during the pass are appended beyond n and left out of it. The indices
        // stay valid because the lists shrink only in compactLists, which runs after the moments
        // of the frame.
        const size_t n = physicsList_.size();
        for (size_t i = 0; i < n; ++i) {
            if (Behaviour* b = physicsList_[i]; b->live_) guarded(*b, "physics step", [b] { b->onPhysicsStep(); });
        }
        eachSystem([&](EngineSystem& s) { s.physicsStep(*this, static_cast<float>(step)); });
        time_.inPhysicsStep_ = false;
    }
    if (time_.accumulator_ < 0) time_.accumulator_ = 0;

    {
        const size_t n = frameList_.size();
        for (size_t i = 0; i < n; ++i) {
            if (Behaviour* b = frameList_[i]; b->live_) guarded(*b, "frame", [b] { b->onFrame(); });
        }
    }
    // Delayed calls go by game time, which stands still while time is held, and they run before
    // routines are stepped.
    calls_.step(time_.gameTime_);
    routines_.step();
    {
        const size_t n = lateList_.size();
        for (size_t i = 0; i < n; ++i) {
            if (Behaviour* b = lateList_[i]; b->live_) guarded(*b, "late frame", [b] { b->onLateFrame(); });
        }
    }
    eachSystem([&](EngineSystem& s) { s.render(*this); });
    eachSystem([&](EngineSystem& s) { s.guiBegin(*this); });
    {
        const size_t n = guiList_.size();
        for (size_t i = 0; i < n; ++i) {
            if (Behaviour* b = guiList_[i]; b->live_) guarded(*b, "GUI pass", [b] { b->onGuiPass(); });
        }
    }
    eachSystem([&](EngineSystem& s) { s.guiEnd(*this); });

    // After the last moments and hooks that may use the objects, and before frameEnd, so systems
    // see the scene without the destroyed ones there.
    removeDestroyed();
    eachSystem([&](EngineSystem& s) { s.frameEnd(*this); });
    prefs_->commit();
    input_.endFrame();
    // Lowered before the scene change, so the creation moments of the new scene run with inFrame()
    // false.
    inFrame_ = false;
    applySceneChange();
}

}  // namespace eng
