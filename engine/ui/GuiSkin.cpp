/*
 * Builds GUI skins from JSON text and supplies the two default looks. parse starts from a default
 * GuiSkin and overwrites a field for each key it meets, so absent keys keep their defaults. The
 * first unknown key or bad value ends it with error set and null returned, and the half-filled
 * skin is dropped.
 */
#include "engine/ui/GuiSkin.h"

#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/JsonDocument.h"
#include "engine/ui/Font.h"

namespace eng {

using nlohmann::json;
using J = JsonDocument;

namespace {

// Takes three or four numbers, alpha being 1 when left out: [1, 0.5, 0] gives (1, 0.5, 0, 1). out
// is written only once every number has been read, so a failure leaves it alone.
bool colourFrom(const json& j, Colour& out) {
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return false;
    float c[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < j.size(); ++i)
        if (!J::number(&j[i], c[i])) return false;
    out = Colour(c[0], c[1], c[2], c[3]);
    return true;
}

}  // namespace

const GuiSkin& GuiSkin::defaultLabel() {
    // Built on first use and shared by all callers, so the returned reference stays valid between
    // calls.
    static const GuiSkin s;
    return s;
}

const GuiSkin& GuiSkin::defaultBox() {
    static const GuiSkin s = [] {
        GuiSkin b;
        b.alignment = TextAlign::UpperCenter;
        b.background = Colour(0.1f, 0.1f, 0.1f, 0.6f);
        b.border = Colour(0.6f, 0.6f, 0.6f, 0.6f);
        return b;
    }();
    return s;
}

std::shared_ptr<GuiSkin> GuiSkin::parse(const std::string& text, AssetLibrary* assets, std::string& error) {
    json j;
    std::string why;
    if (!J::parse(text, j, why)) {
        error = "a skin must be a JSON object: " + why;
        return nullptr;
    }
    if (!j.is_object()) {
        error = "a skin must be a JSON object";
        return nullptr;
    }
    auto skin = std::make_shared<GuiSkin>();
    for (auto& [key, v] : j.items()) {
        bool ok = true;
        if (key == "fontSize") {
            float size = 0;
            ok = J::number(&v, size) && size > 0;
            if (ok) skin->fontSize = size;
        } else if (key == "colour") {
            ok = colourFrom(v, skin->colour);
        } else if (key == "alignment") {
            int a = 0;
            // The range is tested before the cast, so a number outside 0..8 is a bad value and not
            // a stray TextAlign.
            ok = J::whole(&v, 0, 8, a);
            if (ok) skin->alignment = static_cast<TextAlign>(a);
        } else if (key == "wordWrap") {
            ok = J::boolean(&v, skin->wordWrap);
        } else if (key == "font") {
            std::string file;
            ok = J::text(&v, file);
            // Without assets only the value's type is checked, and font stays null, which means
            // the default font.
            if (ok && assets) {
                std::string fontWhy;
                skin->font = assets->load<Font>(file, &fontWhy);
                // Returns at once to keep the loader's reason, which the general message at the
                // end of the loop would replace.
                if (!skin->font) { error = "font: " + fontWhy; return nullptr; }
            }
        } else if (key == "shadow") {
            ok = v.is_object();
            if (ok) {
                // The object's presence turns the shadow on: "shadow": {} gives one with the
                // default colour and offset.
                skin->shadow = true;
                if (const json* c = J::member(v, "colour")) ok = colourFrom(*c, skin->shadowColour);
                // The test of ok keeps a good offset from hiding a bad colour read just before it.
                if (const json* o = J::member(v, "offset"); ok && o) {
                    Vec2 off;
                    ok = o->is_array() && o->size() == 2 && J::number(&(*o)[0], off.x) && J::number(&(*o)[1], off.y);
                    if (ok) skin->shadowOffset = off;
                }
            }
        } else if (key == "background") {
            ok = colourFrom(v, skin->background);
        } else if (key == "border") {
            ok = colourFrom(v, skin->border);
        } else if (key != "comment") {
            // A misspelt key is reported instead of ignored; "comment" alone is let through, with
            // any value.
            error = "unknown skin key '" + key + "'";
            return nullptr;
        }
        if (!ok) {
            error = "bad value for '" + key + "'";
            return nullptr;
        }
    }
    return skin;
}

}  // namespace eng
