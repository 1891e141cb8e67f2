#pragma once
// What the UI drew in one frame: widgets in hierarchy order, then the immediate-mode GUI pass. A
// drawing backend replays it; headless runs and tests read it. All positions are screen pixels
// from the top left, y down.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Maths.h"
#include "engine/ui/ScreenRect.h"
#include "engine/ui/TextAlign.h"

namespace eng {

class Picture;
class Font;

struct UiDrawCommand {
    enum class Kind {
        Shape,     // a triangle fan around points[0], solid or textured
        Text,      // a text laid out in rect
        Box,       // a filled rectangle with an outline
        PushClip,  // later commands are clipped to rect (intersected with the current clip)
        PopClip,
    };
    Kind kind = Kind::Shape;
    ScreenRect rect;  // the widget's rectangle (texts, boxes, clips; the bounds of a shape)
    Colour colour{1, 1, 1, 1};  // final colour with every tint and fade applied
    std::vector<Vec2> points;  // Shape: fan vertices, pixels
    std::vector<Vec2> uvs;  // Shape: texture coordinates per vertex, 0..1 from the image's top left
    std::shared_ptr<const Picture> picture;  // Shape: null for a solid colour
    std::string text;  // Text
    float fontSize = 14.0f;  // Text: pixels
    TextAlign align = TextAlign::UpperLeft;  // Text
    bool wrap = false;  // Text: wrap at rect's width
    std::shared_ptr<const Font> font;  // Text: null for the default font
    Colour border{0, 0, 0, 0};  // Box outline
    std::uint64_t objectId = 0;  // the scene object of a widget; 0 in the GUI pass
    bool guiPass = false;  // recorded by the immediate-mode GUI pass
};

class UiDrawList {
public:
    // An interactive Dear ImGui window, built by its owner inside the drawing backend's ImGui
    // frame (after the commands are laid down) within the same frame's GUI pass.
    using Panel = std::function<void()>;

    void clear() {
        commands_.clear();
        panels_.clear();
    }
    void add(UiDrawCommand c) { commands_.push_back(std::move(c)); }
    const std::vector<UiDrawCommand>& commands() const { return commands_; }
    bool empty() const { return commands_.empty(); }
    void addPanel(Panel panel) { panels_.push_back(std::move(panel)); }
    const std::vector<Panel>& panels() const { return panels_; }

    // The first text command showing exactly this text, or null.
    const UiDrawCommand* findText(std::string_view text) const;
    // Every command a scene object drew.
    std::vector<const UiDrawCommand*> byObject(std::uint64_t objectId) const;

private:
    std::vector<UiDrawCommand> commands_;
    std::vector<Panel> panels_;
};

}  // namespace eng
