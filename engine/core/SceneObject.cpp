/*
 * Keeps the ownership tree of objects and components: a parent's children_ or the scene's root
 * list owns each object, and an object owns its components. Activity is cached per object and
 * pushed down the tree by refreshActive, which setActive and setParent both end in. Structural
 * changes are reported to the engine, while activity and layer changes advance one clock shared by
 * all objects. Destruction has two stages: markDestroyed flags a subtree so look-ups skip it, and
 * the destructor later detaches and frees it.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <atomic>
#include <string>

#include "engine/core/Assert.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"

namespace eng {

Transform& Component::transform() const { return object_->transform(); }
Engine& Component::engine() const { return object_->engine(); }
// Looked up by the dynamic type on first use and cached. A type that is not registered stays null,
// so the look-up is repeated on each call.
const TypeInfo* Component::type() const {
    if (!type_) type_ = Registry::get().find(typeid(*this));
    return type_;
}

Component::~Component() {
    if (lifeline_) lifeline_->alive = false;
}

namespace detail {

// The lifeline is created at the first request, so objects nobody refers to carry none. Being
// shared, it outlives the object and lets a holder still read that alive has become false.
std::shared_ptr<const Lifeline> lifelineOf(const SceneObject& o) {
    if (!o.lifeline_) o.lifeline_ = std::make_shared<Lifeline>();
    return o.lifeline_;
}

std::shared_ptr<const Lifeline> lifelineOf(const Component& c) {
    if (!c.lifeline_) c.lifeline_ = std::make_shared<Lifeline>();
    return c.lifeline_;
}

}  // namespace detail

std::string_view Component::typeName() const {
    const TypeInfo* t = type();
    return t ? std::string_view(t->name) : std::string_view();
}

// Each call takes the next bit: the first gets 1, the second 2, the 64th the top bit. After that
// it returns 0, no kind at all, because shifting a 64-bit value by 64 or more is undefined.
ComponentKinds Component::claimKind(const char* className) {
    static std::atomic<int> claimed{0};
    const int bit = claimed.fetch_add(1);
    if (bit >= 64) {
        ENG_ASSERT(bit < 64, std::string("No component kind is left for ") + className +
                                 "; drop ENG_COMPONENT_KIND from a class that is rarely looked up (it is found "
                                 "through dynamic_cast without one).");
        return 0;
    }
    return ComponentKinds{1} << bit;
}

ComponentKindMark::ComponentKindMark(Component& c, ComponentKinds kind) noexcept { c.kinds_ |= kind; }

SceneObject::SceneObject(Engine& engine, Scene& scene, std::string name)
    : engine_(&engine), scene_(&scene), id_(engine.nextObjectId()), name_(std::move(name)), transform_(*this) {
    engine.structureChanged();
}

SceneObject::~SceneObject() {
    // References to the object read as missing from here on, also inside the components'
    // detached moments below.
    if (lifeline_) lifeline_->alive = false;
    engine_->structureChanged();
    // Children first, then our components: the reverse of how they came.
    children_.clear();
    // Detaching runs in a pass of its own before anything is freed, so a component's onDetached
    // can still reach its siblings, and the engine is handed a component that still exists.
    for (auto it = components_.rbegin(); it != components_.rend(); ++it) {
        (*it)->onDetached();
        engine_->componentRemoved(**it);
    }
    components_.clear();
}

namespace {
std::uint64_t& sceneStateClock() {
    static std::uint64_t clock = 0;
    return clock;
}
}  // namespace

std::uint64_t SceneObject::stateClock() { return sceneStateClock(); }

void SceneObject::setLayer(int layer) {
    if (layer < 0 || layer > 31) {
        logWarning("object '" + path() + "': layer " + std::to_string(layer) + " is outside 0..31, kept " +
                   std::to_string(layer_));
        return;
    }
    if (layer == layer_) return;
    layer_ = layer;
    ++sceneStateClock();
}

// Under an inactive parent this changes activeSelf_ alone; activeInHierarchy_ stays false and no
// behaviour is told. A root counts as having an active parent.
void SceneObject::setActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

// Recomputes the cached activity of this object and its whole subtree. While the engine is
// building, flags and clock change but behaviours are not told.
void SceneObject::refreshActive(bool parentActive) {
    bool now = activeSelf_ && parentActive && !destroyRequested_;
    bool changed = now != activeInHierarchy_;
    activeInHierarchy_ = now;
    if (changed) ++sceneStateClock();
    if (changed && !engine_->building()) {
        // Going active: this object's behaviours wake before its children's (parents first);
        // going inactive: likewise, so each object is told in tree order.
        for (size_t i = 0; i < components_.size(); ++i)
            if (auto* b = components_[i]->as<Behaviour>()) b->refreshRunnable();
    }
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->refreshActive(activeInHierarchy_);
}

SceneObject* SceneObject::child(size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
}

// Matches one path segment per level among direct children: "Boat/Fisherman" finds Boat, drops
// five characters, then looks for Fisherman under it. The first live match is final, so a second
// Boat is not tried when the first lacks Fisherman. An empty path gives null.
SceneObject* SceneObject::findChild(std::string_view pathOrName) const {
    const SceneObject* cur = this;
    while (!pathOrName.empty() && cur) {
        auto slash = pathOrName.find('/');
        std::string_view part = pathOrName.substr(0, slash);
        const SceneObject* next = nullptr;
        for (auto& ch : cur->children_)
            if (ch->name_ == part && !ch->destroyRequested_) { next = ch.get(); break; }
        cur = next;
        if (slash == std::string_view::npos) break;
        pathOrName.remove_prefix(slash + 1);
    }
    return cur == this ? nullptr : const_cast<SceneObject*>(cur);
}

std::string SceneObject::path() const {
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

bool SceneObject::isChildOf(const SceneObject& ancestor) const {
    for (SceneObject* p = parent_; p; p = p->parent_)
        if (p == &ancestor) return true;
    return false;
}

// Hands ownership to the caller, or null when c is not a direct child. The child's parent_ still
// points here until the caller changes it.
std::unique_ptr<SceneObject> SceneObject::detachChild(SceneObject* c) {
    auto it = std::find_if(children_.begin(), children_.end(), [c](auto& p) { return p.get() == c; });
    if (it == children_.end()) return nullptr;
    auto owned = std::move(*it);
    children_.erase(it);
    return owned;
}

// Refuses a parent inside this object's own subtree, since that would make a cycle that owns
// itself and never ends when walked upwards.
void SceneObject::setParent(SceneObject* newParent, bool keepWorld) {
    if (newParent == parent_) return;
    if (newParent == this || (newParent && newParent->isChildOf(*this))) {
        ENG_ASSERT(false, "An object cannot become a child of itself or of its own child; pick another parent.");
        return;
    }
    // World placement must be read before the move, as it is computed through the old parent
    // chain.
    Vec3 wp = transform_.position();
    Quat wr = transform_.rotation();
    Vec3 ws = transform_.lossyScale();
    std::unique_ptr<SceneObject> self;
    if (parent_) {
        self = parent_->detachChild(this);
    } else {
        auto& roots = scene_->roots_;
        auto it = std::find_if(roots.begin(), roots.end(), [this](auto& p) { return p.get() == this; });
        if (it != roots.end()) {
            self = std::move(*it);
            roots.erase(it);
        }
    }
    if (!self) return;
    engine_->structureChanged();
    parent_ = newParent;
    if (newParent) {
        scene_ = newParent->scene_;
        newParent->children_.push_back(std::move(self));
    } else {
        // With no new parent the object joins the roots of the scene it is already in.
        scene_->roots_.push_back(std::move(self));
    }
    // Children follow their new scene too.
    std::vector<SceneObject*> stack{this};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        o->scene_ = scene_;
        for (auto& ch : o->children_) stack.push_back(ch.get());
    }
    if (keepWorld) {
        transform_.setPosition(wp);
        transform_.setRotation(wr);
        // Divides the new parent's scale out per axis: world scale 6 under a parent of scale 2
        // becomes local 3. An axis where the parent's scale is 0 takes the world value unchanged.
        Vec3 ps = newParent ? newParent->transform().lossyScale() : Vec3(1);
        transform_.setLocalScale(Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                                      ps.z != 0 ? ws.z / ps.z : ws.z));
    }
    // Comes last, so behaviours that wake or stop because of the new parent see the final
    // placement and scene.
    refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

// The order matters: object_ is set before onAttached so the component can reach its owner, and
// moments_ is stored before the engine learns of the behaviour. Only then may it start running,
// unless the engine is building.
void SceneObject::attach(std::unique_ptr<Component> c, unsigned moments) {
    Component* raw = c.get();
    raw->object_ = this;
    if (!raw->type_) raw->type_ = Registry::get().find(typeid(*raw));
    components_.push_back(std::move(c));
    engine_->structureChanged();
    raw->onAttached();
    if (auto* b = raw->as<Behaviour>()) {
        b->moments_ = moments;
        engine_->behaviourAdded(*b);
        if (!engine_->building()) b->refreshRunnable();
    }
}

Component* SceneObject::addComponent(std::string_view typeName) {
    const TypeInfo* t = Registry::get().find(typeName);
    if (!t || !t->create) {
        logWarning("object '" + path() + "': no component type named '" + std::string(typeName) + "'");
        return nullptr;
    }
    auto c = t->create();
    // Setting the type here spares attach the look-up by typeid.
    c->type_ = t;
    Component* raw = c.get();
    attach(std::move(c), t->moments);
    return raw;
}

// Skips components awaiting destruction and those whose type is not registered.
Component* SceneObject::getComponent(std::string_view typeName) const {
    for (auto& c : components_)
        if (!c->destroyRequested() && c->type() && c->type()->isA(typeName)) return c.get();
    return nullptr;
}

// Returns the component count when c does not belong to this object.
size_t SceneObject::componentIndex(const Component& c) const {
    for (size_t i = 0; i < components_.size(); ++i)
        if (components_[i].get() == &c) return i;
    return components_.size();
}

void SceneObject::destroy() { engine_->destroy(*this); }

// Only sets flags; activity is not recomputed here. An object already marked ends the walk, since
// its children were marked with it.
void SceneObject::markDestroyed() {
    if (destroyRequested_) return;
    destroyRequested_ = true;
    for (auto& ch : children_) ch->markDestroyed();
}

}  // namespace eng
