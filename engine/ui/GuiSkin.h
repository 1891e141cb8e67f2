#pragma once
// The look of texts and boxes drawn in the immediate-mode GUI pass. A skin is a small JSON asset
// ("skins/Points.skin"):
//   {"fontSize": 28, "colour": [1, 1, 1, 1], "alignment": 4, "font": "fonts/DejaVuSans-Bold.ttf",
//    "wordWrap": false, "shadow": {"colour": [0, 0, 0, 0.8], "offset": [2, 2]},
//    "background": [0.1, 0.1, 0.1, 0.6], "border": [1, 1, 1, 0.3]}
// Every key is optional; missing ones keep the default look below.

#include <memory>
#include <string>

#include "engine/core/Maths.h"
#include "engine/ui/TextAlign.h"

namespace eng {

class Font;
class AssetLibrary;

class GuiSkin {
public:
    float fontSize = 14.0f;  // pixels, > 0
    Colour colour{0.9f, 0.9f, 0.9f, 1.0f};  // text colour, before the GUI tint
    TextAlign alignment = TextAlign::UpperLeft;
    bool wordWrap = false;  // wrap at the rectangle's width
    std::shared_ptr<Font> font;  // null: the default font
    bool shadow = false;  // draw the text once more, offset, under itself
    Colour shadowColour{0, 0, 0, 0.8f};
    Vec2 shadowOffset{1, 1};  // pixels, x right and y down
    Colour background{0, 0, 0, 0};  // box fill; labels draw none
    Colour border{0, 0, 0, 0};  // box outline

    // The look of a label and of a box when no skin is given.
    static const GuiSkin& defaultLabel();
    static const GuiSkin& defaultBox();

    // Parses a skin file's text; fonts it names are loaded through assets (may be null: no fonts).
    // Null with error set when the text is not a skin.
    static std::shared_ptr<GuiSkin> parse(const std::string& text, AssetLibrary* assets, std::string& error);
};

}  // namespace eng
