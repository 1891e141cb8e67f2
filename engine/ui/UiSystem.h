#pragma once
// The UI system: lays out the canvases, routes the pointer and touches to widgets, records what
// the widgets and the immediate-mode GUI pass draw, and hands that to a drawing backend.
//
// In the frame: at its start (input gathered) scroll lists and sliders lay out, then each pointer
// that went down, moved or came up reaches the widget it hits, so button handlers run before the
// behaviours' every-frame moments. After rendering, the widgets are recorded in hierarchy order
// (canvases by sort order), then the GUI pass adds its commands on top, then the backend draws.

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_set>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Maths.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiRect.h"

namespace eng {

class Canvas;
class CanvasGroup;
class Component;
class Engine;
class Font;
class SceneObject;
class Selectable;
class ScrollList;
class UiRenderer;
class Widget;

class UiSystem : public EngineSystem {
public:
    // Installs the loaders of pictures, fonts and GUI skins in the engine's asset library.
    explicit UiSystem(Engine& engine);
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // The system whose GUI pass is running, or null outside one.
    static UiSystem* current();

    void setRenderer(std::unique_ptr<UiRenderer> renderer);
    UiRenderer* renderer() const { return renderer_.get(); }
    // What the last frame drew (widgets, then the GUI pass); complete after the frame.
    const UiDrawList& drawList() const { return list_; }

    // The GUI pass runs this many times a frame (>= 1); only the last one draws, the earlier ones
    // let behaviours that count calls see every pass, as a layout pass would.
    void setGuiPassesPerFrame(int n) { passes_ = n < 1 ? 1 : n; }
    int guiPassesPerFrame() const { return passes_; }
    // True in the pass that records drawing.
    bool guiRecording() const { return recording_; }

    // The font of texts that name none: fonts/DejaVuSans.ttf of the data folder (null if absent).
    std::shared_ptr<Font> defaultFont();

    // ---- Hit testing (pixels from the bottom left) ------------------------------------------
    // The top-most graphic under the point that catches the pointer, or null.
    Widget* graphicAt(const Vec2& pixels);
    // The selectable a press at the point would reach (it may not be interactable), or null.
    Selectable* selectableAt(const Vec2& pixels);

    // Selectables and scroll lists announce themselves so that a press held across frames never
    // reaches a component that is gone.
    void track(Component& c) { live_.insert(&c); }
    void untrack(Component& c);
    bool tracked(const Component* c) const { return c && live_.count(const_cast<Component*>(c)) != 0; }

    // ---- The GUI pass (see Gui.h) -------------------------------------------------------------
    Colour guiColour() const { return guiColour_; }
    void setGuiColour(const Colour& c) { guiColour_ = c; }
    void recordGui(UiDrawCommand c);
    void recordPanel(UiDrawList::Panel panel) {
        if (recording_) list_.addPanel(std::move(panel));
    }

    // ---- Frame hooks --------------------------------------------------------------------------
    void frameStart(Engine& engine) override;
    void guiBegin(Engine& engine) override;
    void guiEnd(Engine& engine) override;
    void sceneUnloading(Engine& engine, Scene& scene) override;
    // After the 3D renderer, so that its render and GUI hooks come first.
    int order() const override { return 100; }

private:
    // What lies below the canvases, kept while the engine's structure version stays the same (no
    // object or component came or went, nothing changed parent), so that a frame visits the UI
    // and nothing else of the scene: every canvas in hierarchy order, and below each the objects
    // depth first, each with the components the UI reads. Which of them are active and enabled,
    // and where they lie, is read afresh every frame.
    struct Entry {
        SceneObject* object = nullptr;
        const UiRect* rect = nullptr;  // its first layout, if any
        const ScrollList* list = nullptr;  // its first scroll list, which clips what lies below it
        std::uint32_t end = 0;  // one past the last entry below it
        std::uint32_t groups = 0, groupsEnd = 0;  // its canvas groups, in groups_
        std::uint32_t widgets = 0, widgetsEnd = 0;  // its widgets, in widgets_
        std::uint32_t selectables = 0, selectablesEnd = 0;  // its selectables, in selectables_
        std::uint32_t drivers = 0, driversEnd = 0;  // selectables above it, in drivers_ (with an image only)
    };
    struct CanvasEntry {
        Canvas* canvas = nullptr;  // the first canvas of its object
        std::uint32_t entry = 0;  // its object in entries_
        int outer = -1;  // the canvas it lies below, in canvases_; -1 for none
    };
    // A selectable on an object above an image's, which may name that image as its target.
    struct Driver {
        const Selectable* selectable = nullptr;
        std::uint32_t level = 0;  // 1 on the parent, 2 on the grandparent, ...
    };
    struct Node {
        SceneObject* object = nullptr;
        std::uint32_t entry = 0;  // in entries_
        UiPlacement place;
        ScreenRect screen;  // pixels from the bottom left
        ScreenRect clip;  // the scroll viewports above it, pixels from the bottom left
        bool clipped = false;
        float alpha = 1;
        bool blocks = true;
        int clipsChildren = 0;  // 1 when its children are clipped to its rectangle
        int depth = 0;
    };
    struct Pointer {
        Selectable* pressed = nullptr;
        ScrollList* scroll = nullptr;
        Vec2 downAt{0, 0};
        Vec2 last{0, 0};
        bool dragging = false;
    };
    void prepareLayout();
    // Drops the kept lists of canvases, widgets and their groups (the next walk rebuilds them).
    void forgetStructure();
    void refreshStructure();
    void recordCanvas(SceneObject& o, int outer);
    void collect(std::vector<Node>& out);
    void collectBelow(std::uint32_t entry, const UiPlacement& place, const ScreenRect* clip, float alpha,
                      bool blocks, int depth, std::vector<Node>& out);
    const Node* hit(const Vec2& pixels, Widget** graphic);
    void pointerDown(int id, const Vec2& at);
    void pointerMove(int id, const Vec2& at);
    void pointerUp(int id, const Vec2& at, bool cancelled);
    void routePointers();
    void recordWidgets();

    Engine& engine_;
    std::unique_ptr<UiRenderer> renderer_;
    UiDrawList list_;
    std::uint64_t structureSeen_ = 0;
    bool structureKnown_ = false;
    std::vector<CanvasEntry> canvases_;
    std::vector<Entry> entries_;
    std::vector<const CanvasGroup*> groups_;
    std::vector<Widget*> widgets_;
    std::vector<Selectable*> selectables_;
    std::vector<Driver> drivers_;
    std::vector<std::pair<const Canvas*, std::uint32_t>> shown_;  // this frame's top-level canvases
    std::vector<Node> nodes_;
    std::map<int, Pointer> pointers_;
    std::unordered_set<Component*> live_;
    std::shared_ptr<Font> defaultFont_;
    bool defaultFontTried_ = false;
    Colour guiColour_{1, 1, 1, 1};
    int passes_ = 1;
    bool recording_ = false;
};

}  // namespace eng
