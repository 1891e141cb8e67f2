/*
 * Turns the scene's canvases into a flat list of placed nodes, parents before children, and uses
 * that one list both to find what a pointer hits and to record drawing. A structure walk fills
 * arrays linked by index (entries_ with ranges into groups_, widgets_, selectables_ and drivers_);
 * collect() then walks those arrays to build nodes_ with fresh placement, alpha and clip. Reading
 * nodes_ backwards finds the top-most hit, reading it forwards gives the paint order. Layout has
 * to run before collect(), and nodes_ holds indices into entries_, so a scene unload drops both
 * together.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/WholeFile.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/GuiSkin.h"
#include "engine/ui/Picture.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/Widget.h"

namespace eng {

namespace {

// Non-null from guiBegin() to guiEnd(), so code called in a GUI pass can find the system without
// being handed it.
UiSystem* g_current = nullptr;

// A drag that moves the pointer this far (pixels) from where it went down scrolls the list under
// it instead of pressing the button it started on.
constexpr float kDragThreshold = 10.0f;
// The mouse as a pointer; touches use their finger ids (0 and up).
constexpr int kMousePointer = -1;

// Rectangles that don't meet give zero width or height instead of a negative size. For x spans
// 0..100 and 80..130 the result starts at 80 and is 20 wide; for 0..50 and 80..130 it starts at 80
// with width 0.
ScreenRect intersect(const ScreenRect& a, const ScreenRect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Looks on the object itself first and then on its parents, so a press on a label inside a button
// finds the button. A disabled match is passed over and the search goes on upwards; a null object
// gives null.
template <class T>
T* enabledUp(SceneObject* o) {
    for (; o; o = o->parent())
        for (T* t : o->getAll<T>())
            if (t->isActiveAndEnabled()) return t;
    return nullptr;
}

}  // namespace

// The loaders keep no reference to this UI system, just to the asset library where one is needed.
UiSystem::UiSystem(Engine& engine) : engine_(engine) {
    AssetLibrary& assets = engine.assets();
    assets.setLoader<Picture>([](const std::string& full, std::string& error) { return Picture::fromFile(full, error); });
    assets.setLoader<Font>([](const std::string& full, std::string& error) { return Font::fromFile(full, error); });
    // Parsing a skin takes the library as well as the text, hence the captured pointer. A file
    // that can't be read fills `error` and returns null.
    AssetLibrary* lib = &assets;
    assets.setLoader<GuiSkin>([lib](const std::string& full, std::string& error) -> std::shared_ptr<GuiSkin> {
        std::string text;
        if (!WholeFile::read(full, text)) {
            error = "cannot read skin '" + full + "'";
            return nullptr;
        }
        return GuiSkin::parse(text, lib, error);
    });
}

// Another system may be the current one, so the pointer is cleared just when it names this object.
UiSystem::~UiSystem() {
    if (g_current == this) g_current = nullptr;
}

UiSystem* UiSystem::current() { return g_current; }

void UiSystem::setRenderer(std::unique_ptr<UiRenderer> renderer) { renderer_ = std::move(renderer); }

// The load is tried once and its outcome kept, failure included: a missing font logs one warning,
// and later calls return null without going back to the library.
std::shared_ptr<Font> UiSystem::defaultFont() {
    if (!defaultFontTried_) {
        defaultFontTried_ = true;
        std::string error;
        defaultFont_ = engine_.assets().load<Font>("fonts/DejaVuSans.ttf", &error);
        if (!defaultFont_) logWarning("UI: no default font (" + error + "); texts use the built-in one");
    }
    return defaultFont_;
}

// Besides leaving the live set, the component is cut out of held pointers. The pointer entry
// itself stays, so later moves and the release of that finger are still accepted but reach
// nothing.
void UiSystem::untrack(Component& c) {
    live_.erase(&c);
    for (auto& [id, p] : pointers_) {
        if (p.pressed == &c) p.pressed = nullptr;
        if (p.scroll == &c) p.scroll = nullptr;
    }
}

// ---- Layout and the node list ---------------------------------------------------------------

void UiSystem::prepareLayout() {
    // Lists first: sliders may sit in rows.
    for (Component* c : live_)
        if (auto* l = c->as<ScrollList>(); l && l->isActiveAndEnabled()) l->layoutNow();
    for (Component* c : live_)
        if (auto* s = c->as<Slider>(); s && s->isActiveAndEnabled()) s->updateVisuals();
}

// Records the object and everything below it, active or not. `outer`: the canvas it lies below.
void UiSystem::recordCanvas(SceneObject& o, int outer) {
    // The slot is taken before the children are walked, so a parent's index is lower than those of
    // its descendants. It is filled at the very end from the local copy, because the recursion
    // grows entries_ and may move its storage, which would break a reference held across it.
    const auto index = static_cast<std::uint32_t>(entries_.size());
    entries_.emplace_back();
    Entry e;
    e.object = &o;
    // Ranges are half open: the start is the array size before this object's components are added,
    // the end the size after. An object with no widgets has widgets == widgetsEnd, and loops over
    // it do nothing.
    e.groups = static_cast<std::uint32_t>(groups_.size());
    e.widgets = static_cast<std::uint32_t>(widgets_.size());
    e.selectables = static_cast<std::uint32_t>(selectables_.size());
    Canvas* canvas = nullptr;
    bool hasImage = false;
    for (const auto& c : o.components()) {
        if (c->destroyRequested()) continue;
        if (auto* g = c->as<CanvasGroup>()) groups_.push_back(g);
        if (auto* w = c->as<Widget>()) {
            widgets_.push_back(w);
            hasImage = hasImage || w->is<UiImage>();
        }
        if (auto* s = c->as<Selectable>()) selectables_.push_back(s);
        if (!e.rect) e.rect = c->as<UiRect>();
        if (!e.list) e.list = c->as<ScrollList>();
        if (!canvas) canvas = c->as<Canvas>();
    }
    e.groupsEnd = static_cast<std::uint32_t>(groups_.size());
    e.widgetsEnd = static_cast<std::uint32_t>(widgets_.size());
    e.selectablesEnd = static_cast<std::uint32_t>(selectables_.size());
    e.drivers = e.driversEnd = static_cast<std::uint32_t>(drivers_.size());
    if (hasImage) {
        // Climbs to the scene root, nearest parent first, so the drivers of one image are grouped
        // by rising level. recordWidgets() relies on that grouping to let the nearest object win.
        std::uint32_t level = 1;
        for (SceneObject* up = o.parent(); up; up = up->parent(), ++level)
            for (const auto& c : up->components())
                if (const auto* s = c->as<Selectable>(); s && !c->destroyRequested()) drivers_.push_back({s, level});
        e.driversEnd = static_cast<std::uint32_t>(drivers_.size());
    }
    // From here down, children name this canvas as their outer one. The outer links form a chain
    // that collect() climbs to detect nesting.
    if (canvas) {
        canvases_.push_back({canvas, index, outer});
        outer = static_cast<int>(canvases_.size()) - 1;
    }
    for (const auto& ch : o.children()) recordCanvas(*ch, outer);
    // With this object at index 3 and two leaf children at 4 and 5, `end` is 6 here, 5 for the
    // first child and 6 for the second. Jumping from a child to its `end` therefore lands on its
    // next sibling or on the parent's `end`.
    e.end = static_cast<std::uint32_t>(entries_.size());
    entries_[index] = e;
}

void UiSystem::forgetStructure() {
    canvases_.clear();
    entries_.clear();
    groups_.clear();
    widgets_.clear();
    selectables_.clear();
    drivers_.clear();
}

// Widgets in the persistent scene are recorded after those of the active scene, so with equal sort
// orders the persistent canvases come out on top.
void UiSystem::refreshStructure() {
    forgetStructure();
    // The one walk over the whole scene, and only after its structure changed.
    auto scan = [&](auto&& self, SceneObject& o) -> void {
        // recordCanvas() takes the whole subtree, canvases nested in it included, so the scan must
        // not go further down or objects would be recorded twice.
        if (o.get<Canvas>()) {
            recordCanvas(o, -1);
            return;
        }
        for (const auto& ch : o.children()) self(self, *ch);
    };
    for (const auto& r : engine_.activeScene().roots()) scan(scan, *r);
    for (const auto& r : engine_.persistentScene().roots()) scan(scan, *r);
    // Remembering the version is what lets collect() skip this walk until the structure changes
    // again.
    structureSeen_ = engine_.structureVersion();
    structureKnown_ = true;
}

// Adds the entry's node, then recurses into its direct children. Alpha, blocking, clip and
// placement are handed down by value or as constant input, so one branch can't affect its
// siblings.
void UiSystem::collectBelow(std::uint32_t entry, const UiPlacement& place, const ScreenRect* clip, float alpha,
                            bool blocks, int depth, std::vector<Node>& out) {
    const Entry& e = entries_[entry];
    // Groups act on their own object as well as on what lies below. Alphas multiply, so 0.5 inside
    // 0.5 gives 0.25, and once one enabled group stops blocking, no group further down can turn it
    // back on.
    for (std::uint32_t i = e.groups; i < e.groupsEnd; ++i) {
        const CanvasGroup* g = groups_[i];
        if (!g->enabled()) continue;
        alpha *= clamp01(g->alphaValue);
        blocks = blocks && g->blocksRaycasts;
    }
    Node n;
    n.object = e.object;
    n.entry = entry;
    n.place = place;
    n.screen = place.screen();
    n.alpha = alpha;
    n.blocks = blocks;
    n.depth = depth;
    if (clip) {
        n.clip = *clip;
        n.clipped = true;
    }
    // The list's own node keeps the outer clip; its rectangle limits just its children. Nested
    // lists narrow the clip further, by intersection.
    const bool clipsChildren = e.list && e.list->enabled();
    n.clipsChildren = clipsChildren ? 1 : 0;
    out.push_back(n);
    ScreenRect childClip;
    const ScreenRect* below = clip;
    if (clipsChildren) {
        childClip = clip ? intersect(*clip, n.screen) : n.screen;
        below = &childClip;
    }
    // Steps from sibling to sibling through `end`. An inactive child or one about to be destroyed
    // is skipped together with everything below it, which is why activeSelf() is enough here.
    for (std::uint32_t c = entry + 1; c < e.end; c = entries_[c].end) {
        const Entry& child = entries_[c];
        if (!child.object->activeSelf() || child.object->destroyRequested()) continue;
        collectBelow(c, UiRect::place(place, *child.object, child.rect), below, alpha, blocks, depth + 1, out);
    }
}

void UiSystem::collect(std::vector<Node>& out) {
    out.clear();
    // A scene unload clears structureKnown_, which forces the walk even when the version number
    // has not moved.
    if (!structureKnown_ || structureSeen_ != engine_.structureVersion()) refreshStructure();
    const Input& in = engine_.input();
    const int w = in.screenWidth(), h = in.screenHeight();
    // Top-level canvases: enabled, on an active object, below no other enabled canvas; in
    // hierarchy order, then stably by sort order.
    shown_.clear();
    for (const CanvasEntry& c : canvases_) {
        const SceneObject& o = *entries_[c.entry].object;
        if (!c.canvas->enabled() || !o.activeInHierarchy() || o.destroyRequested()) continue;
        // A canvas below an enabled one is already reached through that one's entries, and listing
        // it too would place it twice. Disabled outer canvases are climbed past; if none above is
        // enabled, the inner one stands on its own and its sort order counts.
        bool nested = false;
        for (int up = c.outer; up >= 0 && !nested; up = canvases_[static_cast<size_t>(up)].outer)
            nested = canvases_[static_cast<size_t>(up)].canvas->enabled();
        if (!nested) shown_.emplace_back(c.canvas, c.entry);
    }
    std::stable_sort(shown_.begin(), shown_.end(),
                     [](const auto& a, const auto& b) { return a.first->sortOrder < b.first->sortOrder; });
    for (const auto& [canvas, entry] : shown_) {
        // Each top-level canvas starts from the full screen at depth 0, unclipped and opaque. A
        // layout component on the canvas object itself is not consulted for its placement.
        UiPlacement root;
        root.local = {0, 0, static_cast<float>(w), static_cast<float>(h)};
        root.unit = canvas->scaleFor(w, h);
        collectBelow(entry, root, nullptr, 1.0f, true, 0, out);
    }
}

// Returns the node and, if `graphic` is given, the widget; on a miss `graphic` is left untouched,
// so callers set it to null beforehand. The result points into nodes_ and holds until the next
// collect().
const UiSystem::Node* UiSystem::hit(const Vec2& pixels, Widget** graphic) {
    for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) {
        const Node& n = *it;
        if (!n.blocks || !n.screen.contains(pixels) || (n.clipped && !n.clip.contains(pixels))) continue;
        // Handlers run between collect() and a later hit test may have switched the object off, so
        // its state is checked again.
        if (n.object->destroyRequested() || !n.object->activeInHierarchy()) continue;
        const Entry& e = entries_[n.entry];
        // Goes from the last widget to the first, as later ones paint over earlier ones. Testing
        // before the decrement keeps the unsigned index from running below the start of the range.
        for (std::uint32_t i = e.widgetsEnd; i-- > e.widgets;) {
            Widget* w = widgets_[i];
            // A graphic faded out completely lets the pointer through: full-screen fade covers
            // must not swallow the controls once they are clear.
            if (!w->isActiveAndEnabled() || !w->raycastTarget || w->colour.a * n.alpha <= 0) continue;
            if (graphic) *graphic = w;
            return &n;
        }
    }
    return nullptr;
}

Widget* UiSystem::graphicAt(const Vec2& pixels) {
    // Inside a frame the nodes already collected are reused, which is cheap for repeated queries
    // but shows the layout of the last collect(). Outside a frame they may be stale, so they are
    // rebuilt.
    if (!engine_.inFrame() || nodes_.empty()) {
        prepareLayout();
        collect(nodes_);
    }
    Widget* w = nullptr;
    hit(pixels, &w);
    return w;
}

Selectable* UiSystem::selectableAt(const Vec2& pixels) {
    Widget* w = graphicAt(pixels);
    return w ? enabledUp<Selectable>(&w->object()) : nullptr;
}

// ---- Pointers -------------------------------------------------------------------------------

void UiSystem::pointerDown(int id, const Vec2& at) {
    // Fills a fresh record and stores it even when nothing was hit, replacing any earlier one with
    // this id.
    Pointer p;
    p.downAt = p.last = at;
    Widget* w = nullptr;
    if (hit(at, &w) && w) {
        p.pressed = enabledUp<Selectable>(&w->object());
        p.scroll = enabledUp<ScrollList>(&w->object());
        // The handler may destroy its own component, so tracked() is asked again before the second
        // call. A press on a control that isn't interactable is dropped, yet the list below it can
        // still be dragged.
        if (p.pressed && tracked(p.pressed) && p.pressed->interactable()) {
            p.pressed->pointerDown();
            if (tracked(p.pressed)) p.pressed->pointerAt(at);
        } else {
            p.pressed = nullptr;
        }
    }
    pointers_[id] = p;
}

void UiSystem::pointerMove(int id, const Vec2& at) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    Pointer& p = it->second;
    if (p.scroll && !tracked(p.scroll)) p.scroll = nullptr;
    if (p.pressed && !tracked(p.pressed)) p.pressed = nullptr;
    // A running drag passes on the step since the last position; the branch below starts one. With
    // the press at y 100, a move to 112 exceeds the threshold of 10 and scrolls by the full 12,
    // and a next move to 115 scrolls by 3. A pressed slider keeps the pointer, so it never starts
    // a list drag.
    if (p.dragging && p.scroll) {
        p.scroll->dragBy(at.y - p.last.y);
    } else if (p.scroll && p.scroll->scrollable && !(p.pressed && p.pressed->is<Slider>()) &&
               glm::length(at - p.downAt) > kDragThreshold) {
        p.dragging = true;
        if (p.pressed) {
            Selectable* s = p.pressed;
            // Cleared before the call, so the button gets its release once, as not over it, and
            // the later pointerUp() finds nothing to press.
            p.pressed = nullptr;
            s->pointerUp(false);
        }
        p.scroll->dragBy(at.y - p.downAt.y);
    } else if (p.pressed) {
        p.pressed->pointerAt(at);
    }
    p.last = at;
}

void UiSystem::pointerUp(int id, const Vec2& at, bool cancelled) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    Selectable* s = it->second.pressed;
    // The record goes first, so a handler that runs below no longer sees this pointer as held.
    // After a drag `pressed` is null and nothing more happens.
    pointers_.erase(it);
    if (!s || !tracked(s)) return;
    bool over = false;
    if (!cancelled) {
        s->pointerAt(at);
        // A release counts as over the control when a fresh hit test leads back to the same
        // selectable. A cancelled touch skips the test and reports false.
        over = tracked(s) && selectableAt(at) == s;
    }
    if (tracked(s)) s->pointerUp(over);
}

void UiSystem::routePointers() {
    const Input& in = engine_.input();
    // A full-screen overlay holds the game's input; its own widgets still take the pointer.
    const Input::ReadThrough through(in);
    if (!in.mouseIsTouch()) {
        const Vec2 m = in.mousePosition();
        // Press, hold and release are tested in this order so that a click that starts and ends
        // within one frame still gets both its calls.
        if (in.mousePressed(0)) pointerDown(kMousePointer, m);
        if (in.mouseHeld(0)) pointerMove(kMousePointer, m);
        if (in.mouseReleased(0)) pointerUp(kMousePointer, m, false);
        if (const float wheel = in.axis("Mouse ScrollWheel"); wheel != 0) {
            // The wheel needs no press: it goes to the nearest enabled list at or above the
            // graphic under the mouse. An axis value of 0.1 arrives as 1.
            Widget* w = nullptr;
            if (hit(m, &w) && w)
                if (ScrollList* l = enabledUp<ScrollList>(&w->object())) l->scrollWheel(wheel * 10.0f);
        }
    }
    for (const Touch& t : in.touches()) {
        switch (t.phase) {
            case TouchPhase::Began: pointerDown(t.fingerId, t.position); break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary: pointerMove(t.fingerId, t.position); break;
            case TouchPhase::Ended: pointerUp(t.fingerId, t.position, false); break;
            case TouchPhase::Canceled: pointerUp(t.fingerId, t.position, true); break;
        }
    }
}

// ---- Frame hooks ----------------------------------------------------------------------------

void UiSystem::frameStart(Engine&) {
    prepareLayout();
    collect(nodes_);
    routePointers();
}

// Walks the nodes in order and keeps a stack of the depths at which clips were opened. A list at
// depth 2 clips nodes of depth 3 and more; the next node at depth 2 or less closes it, and a new
// canvas at depth 0 closes all that are open.
void UiSystem::recordWidgets() {
    const float screenH = static_cast<float>(engine_.input().screenHeight());
    int openClips = 0;
    std::vector<int> clipDepths;
    for (const Node& n : nodes_) {
        // Close the clips of the lists this node is no longer below.
        while (!clipDepths.empty() && n.depth <= clipDepths.back()) {
            UiDrawCommand pop;
            pop.kind = UiDrawCommand::Kind::PopClip;
            list_.add(pop);
            clipDepths.pop_back();
            --openClips;
        }
        const Entry& e = entries_[n.entry];
        for (std::uint32_t i = e.widgets; i < e.widgetsEnd; ++i) {
            const Widget* w = widgets_[i];
            if (!w->enabled()) continue;
            UiPaint p;
            p.list = &list_;
            p.rect = n.screen.flipped(screenH);
            p.fontScale = n.place.unit * std::fabs(n.place.scale.y);
            p.alpha = n.alpha;
            p.objectId = n.object->id();
            if (const auto* img = w->as<UiImage>()) {
                // A selectable on the object may drive its image; failing that, the nearest
                // object above with a selectable naming this image as its target.
                const Selectable* driver = nullptr;
                // On the image's own object the last matching selectable wins. Otherwise whole
                // levels are searched from the parent upwards, stopping after the first level with
                // a match, so a nearer button beats a farther one.
                for (std::uint32_t k = e.selectables; k < e.selectablesEnd; ++k)
                    if (const Selectable* s = selectables_[k]; s->enabled() && s->drivesImage(*img)) driver = s;
                for (std::uint32_t k = e.drivers; k < e.driversEnd && !driver;) {
                    const std::uint32_t level = drivers_[k].level;
                    for (; k < e.driversEnd && drivers_[k].level == level; ++k)
                        if (const Selectable* s = drivers_[k].selectable; s->enabled() && s->targetGraphic == img)
                            driver = s;
                }
                if (driver) {
                    p.tint = driver->stateColour();
                    p.pictureOverride = driver->statePicture();
                }
            }
            w->paint(p);
        }
        // Pushed after the list's own widgets are painted, so its background is not cut by its own
        // viewport.
        if (n.clipsChildren) {
            UiDrawCommand push;
            push.kind = UiDrawCommand::Kind::PushClip;
            const ScreenRect c = n.clipped ? intersect(n.clip, n.screen) : n.screen;
            push.rect = c.flipped(screenH);
            push.objectId = n.object->id();
            list_.add(push);
            clipDepths.push_back(n.depth);
            ++openClips;
        }
    }
    for (; openClips > 0; --openClips) {
        UiDrawCommand pop;
        pop.kind = UiDrawCommand::Kind::PopClip;
        list_.add(pop);
    }
}

// Collects again because behaviours may have moved or switched things since frameStart(). The
// widgets go into the list before the pass begins, which puts GUI commands on top of them.
void UiSystem::guiBegin(Engine&) {
    list_.clear();
    prepareLayout();
    collect(nodes_);
    recordWidgets();
    g_current = this;
    guiColour_ = Colour(1, 1, 1, 1);
    // The first pass runs between guiBegin() and guiEnd(), so it records just when it is also the
    // last. With three passes, guiEnd() runs the second and third, and the third records.
    recording_ = passes_ == 1;
}

void UiSystem::guiEnd(Engine& engine) {
    // Further passes, the last of which draws.
    for (int pass = 1; pass < passes_; ++pass) {
        recording_ = pass == passes_ - 1;
        guiColour_ = Colour(1, 1, 1, 1);
        const auto& bs = engine.behaviours();
        // The count is fixed up front, so behaviours added during the pass wait for the next one;
        // the live size is checked too in case the list shrinks.
        const size_t n = bs.size();
        for (size_t i = 0; i < n && i < bs.size(); ++i)
            if (Behaviour* b = bs[i]; b && b->live() && (b->momentMask() & kMomentGuiPass)) b->onGuiPass();
    }
    recording_ = false;
    g_current = nullptr;
    if (renderer_) renderer_->render(list_, engine.input().screenWidth(), engine.input().screenHeight());
}

void UiSystem::recordGui(UiDrawCommand c) {
    if (!recording_) return;
    c.guiPass = true;
    list_.add(std::move(c));
}

// Held presses are forgotten without a release call, and later moves or releases of those fingers
// find no record and are ignored.
void UiSystem::sceneUnloading(Engine&, Scene&) {
    pointers_.clear();
    nodes_.clear();
    // The objects go: nothing of them may be read before the next walk.
    structureKnown_ = false;
    forgetStructure();
}

}  // namespace eng
