#include "engine/ui/GuiSkin.h"

#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/ui/Font.h"

namespace eng {

using nlohmann::json;

namespace {

bool colourFrom(const json& j, Colour& out) {
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return false;
    float c[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return false;
        c[i] = j[i].get<float>();
    }
    out = Colour(c[0], c[1], c[2], c[3]);
    return true;
}

}  // namespace

const GuiSkin& GuiSkin::defaultLabel() {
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
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "a skin must be a JSON object";
        return nullptr;
    }
    auto skin = std::make_shared<GuiSkin>();
    for (auto& [key, v] : j.items()) {
        bool ok = true;
        if (key == "fontSize") {
            ok = v.is_number() && v.get<float>() > 0;
            if (ok) skin->fontSize = v.get<float>();
        } else if (key == "colour") {
            ok = colourFrom(v, skin->colour);
        } else if (key == "alignment") {
            ok = v.is_number_integer() && v.get<int>() >= 0 && v.get<int>() <= 8;
            if (ok) skin->alignment = static_cast<TextAlign>(v.get<int>());
        } else if (key == "wordWrap") {
            ok = v.is_boolean();
            if (ok) skin->wordWrap = v.get<bool>();
        } else if (key == "font") {
            ok = v.is_string();
            if (ok && assets) {
                std::string why;
                skin->font = assets->load<Font>(v.get<std::string>(), &why);
                if (!skin->font) { error = "font: " + why; return nullptr; }
            }
        } else if (key == "shadow") {
            ok = v.is_object();
            if (ok) {
                skin->shadow = true;
                if (v.contains("colour")) ok = colourFrom(v["colour"], skin->shadowColour);
                if (ok && v.contains("offset")) {
                    const json& o = v["offset"];
                    ok = o.is_array() && o.size() == 2 && o[0].is_number() && o[1].is_number();
                    if (ok) skin->shadowOffset = Vec2(o[0].get<float>(), o[1].get<float>());
                }
            }
        } else if (key == "background") {
            ok = colourFrom(v, skin->background);
        } else if (key == "border") {
            ok = colourFrom(v, skin->border);
        } else if (key != "comment") {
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
