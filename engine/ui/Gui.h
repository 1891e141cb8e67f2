#pragma once
// The immediate-mode GUI, for behaviours' GUI-pass moment (Behaviour::onGuiPass):
//
//   void onGuiPass() override {
//       Gui::setColour({1, 0.45f, 0, 1});
//       Gui::label({15, 26, 100, 20}, fpsText, skin.get());
//   }
//
// Rectangles are screen pixels from the top left, y down. Everything drawn is tinted by the
// global GUI colour, which starts white at every pass. Calls outside a GUI pass draw nothing.

#include <functional>
#include <memory>
#include <string_view>

#include "engine/core/Maths.h"
#include "engine/ui/ScreenRect.h"

namespace eng {

class GuiSkin;
class Picture;

class Gui {
public:
    static Colour colour();
    static void setColour(const Colour& tint);

    // A text; with a skin that has a shadow, the shadow first.
    static void label(const ScreenRect& rect, std::string_view text, const GuiSkin* skin = nullptr);
    // A filled, outlined box with an optional text in it.
    static void box(const ScreenRect& rect, std::string_view text = {}, const GuiSkin* skin = nullptr);
    // A picture stretched over the rectangle; a null picture draws nothing.
    static void drawTexture(const ScreenRect& rect, const std::shared_ptr<Picture>& picture);
    // A picture at its own pixel size with its top left at the point.
    static void drawTexture(const Vec2& topLeft, const std::shared_ptr<Picture>& picture);

    // An interactive panel of Dear ImGui widgets (ImGui::Begin ... ImGui::End inside `build`).
    // The drawing backend runs `build` in its ImGui frame at the end of this GUI pass, while the
    // caller still lives; headless runs have no backend and never run it, so a panel keeps its
    // state in its owner and `build` only shows and edits that state.
    static void panel(std::function<void()> build);

    // True inside the GUI pass that records drawing.
    static bool drawing();
    static int screenWidth();
    static int screenHeight();
};

}  // namespace eng
