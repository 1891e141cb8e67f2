/*
 * Draws a panel in which the look of a water surface is edited live and kept as named presets. A
 * fixed table of keys becomes a list of entries; drawing reads each entry's value from the surface
 * and hands changes to setters that check the range before they write. Opening ends a running
 * blend, takes a snapshot for Revert and holds the game's input, which closing gives back a frame
 * later. Saving checks the name and all values first, then writes the file and renews the
 * snapshot. The surface is looked up through target(), which may give null.
 */
#include "water/PresetEditor.h"
// Section index
//   1. the values the panel edits     4. edits and refusals
//   2. opening and closing            5. save, save as, revert, delete
//   3. moments                        6. the panel

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/io/Files.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Gui.h"
#include "water/PresetFile.h"
#include "water/UndaliaObject.h"
#include "water/guiFPS.h"

namespace water {

// ---- 1. the values the panel edits --------------------------------------------------------------

namespace {

// One row of the panel: the preset key that finds the value's block in PresetLine, the heading it
// stands under and the text beside the widget. The range and the kind of widget are not given here
// but worked out in buildEntries.
struct Placement {
    const char* key;
    PresetEditor::Group group;
    const char* label;
};

using G = PresetEditor::Group;

// The panel's order: by group, then as a designer reads them.
constexpr Placement kPlacements[] = {
    {"_WaveHeight", G::Waves, "Wave height"},
    {"_DetailHeight", G::Waves, "Detail wave height"},
    {"_WaveShoreHeight", G::Waves, "Shore wave height"},
    {"_WaveShoreScale", G::Waves, "Shore wave scale"},
    {"_ShoreSpeed", G::Waves, "Shore wave speed"},
    {"_WaveBreakAmt", G::Waves, "Wave break"},
    {"_UpdateSpeed", G::Waves, "Wave speed"},
    {"_NormalShore", G::Waves, "Shore normals"},
    {"_TideColor", G::Waves, "Tide colour"},
    {"_TideAmount", G::Waves, "Tide amount"},
    {"_TideSpread", G::Waves, "Tide spread"},
    {"_RippleSensitivity", G::Waves, "Ripple sensitivity"},
    {"_SplashSensitivity", G::Waves, "Splash sensitivity"},

    {"_HighColor", G::Colours, "Surface high"},
    {"_LowColor", G::Colours, "Surface low"},
    {"_DepthColor", G::Colours, "Depth"},
    {"_DepthColorR", G::Colours, "Depth red"},
    {"_DepthColorG", G::Colours, "Depth green"},
    {"_DepthColorB", G::Colours, "Depth blue"},
    {"_SpecColorH", G::Colours, "Specular high"},
    {"_SpecColorL", G::Colours, "Specular low"},
    {"_CastShadowColor", G::Colours, "Cast shadow"},
    {"_LightAbsorb", G::Colours, "Light absorption"},
    {"_OverallBright", G::Colours, "Brightness"},
    {"_OverallTransparency", G::Colours, "Transparency"},
    {"_SurfaceSmooth", G::Colours, "Surface smoothness"},
    {"_SpecScatterAmt", G::Colours, "Specular scatter"},
    {"_SpecScatterWidth", G::Colours, "Specular width"},
    {"_ShadowAmount", G::Colours, "Shadow"},
    {"_CastShadowStrength", G::Colours, "Cast shadow strength"},
    {"_CastShadowFade", G::Colours, "Cast shadow fade"},

    {"_FoamColor", G::Foam, "Foam colour"},
    {"_EdgeColor", G::Foam, "Edge colour"},
    {"_FoamAmt", G::Foam, "Foam"},
    {"_FoamScale", G::Foam, "Foam scale"},
    {"_HFoamHeight", G::Foam, "Crest foam height"},
    {"_HFoamAmt", G::Foam, "Crest foam"},
    {"_HFoamSpread", G::Foam, "Crest foam spread"},
    {"_ShallowFoamAmt", G::Foam, "Shore foam"},
    {"_EdgeBlend", G::Foam, "Edge blend"},
    {"_EdgeSpread", G::Foam, "Edge spread"},
    {"_FoamMoveSpeed", G::Foam, "Foam drift"},

    {"_DynReflColor", G::Reflection, "Reflection colour"},
    {"_ReflectionOffset", G::Reflection, "Reflection"},
    {"_ReflectDist", G::Reflection, "Reflection distortion"},
    {"_ReflectSpread", G::Reflection, "Reflection spread"},
    {"_LightRefract", G::Reflection, "Refraction"},
    {"_RefractShift", G::Reflection, "Refraction shift"},
    {"_BlurSpread", G::Reflection, "Blur"},

    {"_UnderwaterColor", G::Underwater, "Underwater colour"},
    {"_UnderwaterFogDist", G::Underwater, "Fog distance"},
    {"_UnderwaterFogSpread", G::Underwater, "Fog spread"},
    {"_ReflectDistUnderAmt", G::Underwater, "Reflection from below"},
    {"_UnderRefractionAmount", G::Underwater, "Refraction"},
    {"_UnderRefractionScale", G::Underwater, "Refraction scale"},
    {"_UnderRefractionSpeed", G::Underwater, "Refraction speed"},
    {"_UnderBlurAmount", G::Underwater, "Blur"},
    {"_EtherealShift", G::Underwater, "Ethereal shift"},
    {"_EnableUnderDebris", G::Underwater, "Floating debris"},

    {"_Flow_dir_degrees", G::Flow, "Flow direction"},
    {"_FlowSpeed", G::Flow, "Flow speed"},
    {"_FoamSpeed", G::Flow, "Foam flow speed"},
    {"_DetailScale", G::Flow, "Detail scale"},
    {"_WaveScale", G::Flow, "Wave scale"},
};

// Turns the rows into entries in table order. An entry keeps an index into one of PresetLine's two
// tables, and its kind tells which of the two, so kind and index must be set together.
std::vector<PresetEditor::Entry> buildEntries() {
    std::vector<PresetEditor::Entry> out;
    for (const Placement& p : kPlacements) {
        // Colours are looked up first; only a key that is no colour goes on to the number table.
        if (const int c = PresetLine::colourIndex(p.key); c >= 0) {
            out.push_back({PresetEditor::Kind::Colour, c, p.group, p.label, 0, PresetEditor::kMaxComponent});
            continue;
        }
        const int n = PresetLine::numberIndex(p.key);
        // A key that neither table knows gets no row in the panel and no message, so a misspelt
        // key shows only by its absence.
        if (n < 0) continue;
        // The block's kind picks the widget and the range: flow is edited as 0 to 360 degrees, the
        // debris value as a switch, and the rest as plain numbers.
        const PresetLine::NumberKind k = PresetLine::numberBlocks()[static_cast<size_t>(n)].kind;
        if (k == PresetLine::NumberKind::FlowTurns)
            out.push_back({PresetEditor::Kind::FlowDegrees, n, p.group, p.label, 0, 360});
        else if (k == PresetLine::NumberKind::Debris)
            out.push_back({PresetEditor::Kind::Switch, n, p.group, p.label, 0, 1});
        else
            out.push_back({PresetEditor::Kind::Number, n, p.group, p.label, 0, PresetEditor::kMaxNumber});
    }
    return out;
}

// Only blanks are cut, and only at the ends: "  calm sea " becomes "calm sea". A name of nothing
// but blanks becomes empty, which nameProblem and Delete both refuse.
std::string trimmed(const std::string& s) {
    const size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    const size_t b = s.find_last_not_of(' ');
    return s.substr(a, b - a + 1);
}

std::string shown(float v) {
    // Spelled out so that a message does not show the raw nan or inf that %g would print.
    if (!std::isfinite(v)) return "not a number";
    char buf[48];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

// Valid for Colour entries only, since the same index in the number table means another value.
// Callers test the kind first.
const PresetLine::ColourBlock& colourBlock(const PresetEditor::Entry& e) {
    return PresetLine::colourBlocks()[static_cast<size_t>(e.block)];
}
const PresetLine::NumberBlock& numberBlock(const PresetEditor::Entry& e) {
    return PresetLine::numberBlocks()[static_cast<size_t>(e.block)];
}

}  // namespace

const char* PresetEditor::groupName(Group g) {
    switch (g) {
        case Group::Waves: return "Waves";
        case Group::Colours: return "Colours";
        case Group::Foam: return "Foam";
        case Group::Reflection: return "Reflection";
        case Group::Underwater: return "Underwater";
        case Group::Flow: return "Flow";
    }
    // Reached only by a value outside the enum, such as an integer cast to Group.
    return "";
}

const std::vector<PresetEditor::Entry>& PresetEditor::entries() {
    // Built on the first call and not changed afterwards, so the pointers that entryFor hands out
    // stay valid.
    static const std::vector<Entry> t = buildEntries();
    return t;
}

const PresetEditor::Entry* PresetEditor::entryFor(std::string_view key) {
    for (const Entry& e : entries()) {
        const char* k = e.kind == Kind::Colour ? colourBlock(e).key : numberBlock(e).key;
        if (k && key == k) return &e;
    }
    return nullptr;
}

// ---- 2. opening and closing ---------------------------------------------------------------------

UndaliaObject* PresetEditor::target() const {
    // The linked surface wins; otherwise the scene is searched by name at each call. The result
    // can be null, and callers have to test it.
    if (surface) return surface.get();
    eng::SceneObject* o = const_cast<PresetEditor*>(this)->engine().find("UNDALIA_Surface_Ocean");
    return o ? o->get<UndaliaObject>() : nullptr;
}

void PresetEditor::holdGame(bool on) {
    // Passes on changes only, so repeated calls with the same state do not touch the input's
    // overlay flag again.
    if (on == holding_) return;
    holding_ = on;
    engine().input().setHeldByOverlay(on);
}

void PresetEditor::Toggle() {
    if (open) Close();
    else Open();
}

void PresetEditor::Open() {
    // Opening twice must not replace the snapshot, or Revert would go back to half-edited values.
    if (open) return;
    UndaliaObject* w = target();
    if (!w) {
        eng::logWarning("PresetEditor: no water surface to edit");
        return;
    }
    // A blend still running would write over the first edits.
    if (statusLine) statusLine->finishBlend();
    open = true;
    holdGame(true);
    // Taken after the blend has ended, so Revert returns to the finished look and not to a point
    // in the middle of the blend.
    revertTo_ = PresetFile::currentValues(*w);
    haveRevert_ = true;
    // A name left from an earlier opening is kept. Otherwise the status line's preset is offered,
    // cut to the length a preset line can hold, or "my preset" when there is no status line or it
    // shows "---".
    if (presetName.empty()) {
        presetName = statusLine && statusLine->displayPreset != "---" ? statusLine->displayPreset : "my preset";
        if (presetName.size() > PresetLine::kNameLength) presetName.resize(PresetLine::kNameLength);
    }
    message.clear();
    refused = false;
}

void PresetEditor::Close() {
    if (!open) return;
    open = false;
    // The game gets its keys back next frame: the key that closed the panel must not also reach
    // a behaviour that reads it later in this frame (Escape would leave the scene).
    releaseNextFrame_ = true;
}

// ---- 3. moments ---------------------------------------------------------------------------------

void PresetEditor::onFirstFrame() {
    if (!surface) surface = target();
}

void PresetEditor::onFrame() {
    // Carries out the release that Close put off. This stands before the keys are read, so a panel
    // closed further down in this frame keeps the hold until the next one. If the panel was opened
    // again in between, the hold stays.
    if (releaseNextFrame_) {
        releaseNextFrame_ = false;
        if (!open) holdGame(false);
    }
    const eng::Input& in = engine().input();
    // The game's keys are held while the panel is up; the panel's own keys are read past that.
    const eng::Input::ReadThrough through(in);
    // The else matters: if one press both opened the panel and counted as Escape, the panel would
    // close again in the same frame. An empty toggleKey leaves opening to the handlers.
    if (!toggleKey.empty() && in.pressed(toggleKey)) Toggle();
    else if (open && in.pressed("escape")) Close();
}

void PresetEditor::onDisabled() {
    open = false;
    releaseNextFrame_ = false;
    // Released at once, not a frame later as in Close, because the delayed release depends on
    // onFrame running again.
    holdGame(false);
}


// ---- 4. edits and refusals ----------------------------------------------------------------------

void PresetEditor::refuse(const std::string& why) {
    // The message stays in the panel until a number or colour is accepted, another message
    // replaces it, or the panel is opened anew. The refused flag only picks its tint.
    message = why;
    refused = true;
    eng::logWarning("PresetEditor: " + why);
}

void PresetEditor::tell(const std::string& what) {
    message = what;
    refused = false;
    eng::logInfo("PresetEditor: " + what);
}

// Gives every non-colour value as a float, a switch as 0 or 1. Without a surface, or for a colour
// entry, the answer is 0.
float PresetEditor::number(const Entry& e) const {
    const UndaliaObject* w = target();
    if (!w) return 0;
    switch (e.kind) {
        // The block holds a pointer to member, so one line serves all the plain number fields of
        // the surface.
        case Kind::Number: return w->*(numberBlock(e).field);
        case Kind::FlowDegrees: return w->flow_dir_degrees;
        case Kind::Switch: return w->enableUnderDebris ? 1.0f : 0.0f;
        case Kind::Colour: break;
    }
    return 0;
}

eng::Colour PresetEditor::colour(const Entry& e) const {
    const UndaliaObject* w = target();
    return w && e.kind == Kind::Colour ? w->*(colourBlock(e).field) : eng::Colour{0, 0, 0, 0};
}

bool PresetEditor::setNumber(const Entry& e, float value) {
    UndaliaObject* w = target();
    if (!w || (e.kind != Kind::Number && e.kind != Kind::FlowDegrees)) return false;
    // NaN fails both comparisons and would slip through, hence the separate test for finite
    // values. The bounds themselves are accepted: a flow of 360 is kept, 361 is refused and the
    // surface keeps its old value.
    if (!std::isfinite(value) || value < e.min || value > e.max) {
        refuse(std::string(e.label) + " " + shown(value) + " cannot be kept: a preset holds " + shown(e.min) +
               " to " + shown(e.max));
        return false;
    }
    if (e.kind == Kind::FlowDegrees) w->flow_dir_degrees = value;
    else w->*(numberBlock(e).field) = value;
    message.clear();
    refused = false;
    return true;
}

bool PresetEditor::setColour(const Entry& e, const eng::Colour& value) {
    UndaliaObject* w = target();
    if (!w || e.kind != Kind::Colour) return false;
    // All four components are checked before anything is written, so a refused colour leaves both
    // the field and the material as they were.
    for (float c : {value.r, value.g, value.b, value.a}) {
        if (!std::isfinite(c) || c < 0 || c > kMaxComponent) {
            refuse(std::string(e.label) + ": a colour component of " + shown(c) +
                   " cannot be kept: a preset holds 0 to 9.99");
            return false;
        }
    }
    const PresetLine::ColourBlock& b = colourBlock(e);
    w->*(b.field) = value;
    // The surface material shows it now, and a save reads the first colours from there.
    if (w->thisrendererComponent)
        if (eng::Material* m = w->thisrendererComponent->sharedMaterial().get()) m->setColour(b.property, value);
    message.clear();
    refused = false;
    return true;
}

bool PresetEditor::setSwitch(const Entry& e, bool on) {
    UndaliaObject* w = target();
    if (!w || e.kind != Kind::Switch) return false;
    w->enableUnderDebris = on;
    // The flag has a numeric twin on the surface, and the two must be changed together.
    w->enableUnderDebrisWrite = on ? 1.0f : 0.0f;
    return true;
}

// Gives the reason a name cannot be used, or an empty string when it can. It judges the trimmed
// name, because that is the one write stores.
std::string PresetEditor::nameProblem(const std::string& name) {
    const std::string n = trimmed(name);
    if (n.empty()) return "Give the preset a name first";
    for (char c : n) {
        // Through unsigned char the byte is compared as 0 to 255 whether or not char is signed. An
        // e with an acute accent is 0xC3 0xA9 in UTF-8, both above 0x7e, so it is refused.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u > 0x7e)
            return "A preset name holds letters, digits, blanks and punctuation only (no line breaks or accents)";
    }
    // Comes after the character check, so each byte is one character here and the cut in the
    // message cannot split one. A name of exactly kNameLength passes.
    if (n.size() > static_cast<size_t>(PresetLine::kNameLength))
        return "'" + n.substr(0, PresetLine::kNameLength) + "...' is too long: a preset name holds at most 20 characters";
    return {};
}

// Checks every entry on the surface and not just those edited here, since the fields can also be
// set from elsewhere. The first problem found is returned; empty means that all can be saved.
std::string PresetEditor::valueProblem() const {
    const UndaliaObject* w = target();
    if (!w) return "There is no water surface to save";
    for (const Entry& e : entries()) {
        if (e.kind == Kind::Colour) {
            const eng::Colour c = colour(e);
            for (float v : {c.r, c.g, c.b, c.a})
                if (!std::isfinite(v) || v < 0 || v > kMaxComponent)
                    return std::string(e.label) + " has a component of " + shown(v) + ": a preset holds 0 to 9.99";
        } else if (e.kind == Kind::Number) {
            const float v = number(e);
            if (!std::isfinite(v) || v < 0 || v > kMaxNumber)
                return std::string(e.label) + " is " + shown(v) + ": a preset holds 0 to 99.999";
        } else if (e.kind == Kind::FlowDegrees && !std::isfinite(number(e))) {
            // Here flow only has to be finite; the range of 0 to 360 is enforced in setNumber.
            return std::string(e.label) + " is not a number";
        }
    }
    return {};
}

// ---- 5. save, save as, revert, delete ---------------------------------------------------------------

std::vector<std::string> PresetEditor::savedNames() {
    // Reads the file afresh at each call, so write and Delete compare with what is on disk now. A
    // missing surface, a missing file and an unreadable one all give an empty list.
    std::vector<std::string> out;
    UndaliaObject* w = target();
    if (!w) return out;
    const std::string path = PresetFile::folderFilePath(*w, savedFile);
    if (!eng::Files::exists(path)) return out;
    if (const std::optional<std::string> text = eng::Files::readText(path))
        for (const std::string& l : PresetFile::usableLines(*text, path)) out.push_back(PresetLine::displayName(l));
    return out;
}

// The name, the values and, for Save as, a clash with a saved name are all checked before the
// surface or the file is touched. The result is true only once the preset has been written.
bool PresetEditor::write(bool asNew) {
    UndaliaObject* w = target();
    if (!w) {
        refuse("There is no water surface to save");
        return false;
    }
    if (const std::string why = nameProblem(presetName); !why.empty()) {
        refuse(why);
        return false;
    }
    if (const std::string why = valueProblem(); !why.empty()) {
        refuse(why);
        return false;
    }
    const std::string name = trimmed(presetName);
    const std::vector<std::string> names = savedNames();
    // The comparison is exact, so "Calm" and "calm" are two presets. The same result later picks
    // between "Replaced" and "Saved" in the message.
    const bool exists = std::find(names.begin(), names.end(), name) != names.end();
    if (asNew && exists) {
        refuse("A preset named '" + name + "' is saved already: Save replaces it");
        return false;
    }
    // The material shows what the fields say once the surface's late update has run; a save in
    // between must not take the colours of the frame before.
    if (w->thisrendererComponent)
        if (eng::Material* m = w->thisrendererComponent->sharedMaterial().get())
            for (const PresetLine::ColourBlock& b : PresetLine::colourBlocks())
                if (b.fromMaterial) m->setColour(b.key, w->*(b.field));
    if (statusLine) statusLine->finishBlend();
    // Held in a local first: it becomes the Revert snapshot only after the file was written, so a
    // failed save leaves the older snapshot in place.
    const PresetLine::Values look = PresetFile::currentValues(*w);
    w->presetSaveName = name;
    // The save runs only if the surface could be switched to the folder file; either failure ends
    // in the same message.
    if (!PresetFile::useFolderFile(*w, savedFile, true) || !PresetFile::PresetSave(*w, name)) {
        refuse("'" + name + "' could not be saved: the preset file cannot be written");
        return false;
    }
    // A newly added line is only in the file until it is read again.
    PresetFile::PresetGetData(*w);
    for (size_t i = 0; i < w->presetOptions.size(); ++i)
        if (w->presetOptions[i] == name) {
            // The list may have been reordered or extended by the reading, so the saved preset is
            // found again by name. presetUseIndex runs one higher than presetIndex: the third line
            // gives 2 and 3.
            w->presetIndex = static_cast<int>(i);
            w->presetUseIndex = w->presetIndex + 1;
            break;
        }
    // The trimmed name replaces what was typed, so the field shows the name as stored.
    presetName = name;
    revertTo_ = look;
    haveRevert_ = true;
    if (statusLine) statusLine->showSaved(name);
    tell(std::string(exists ? "Replaced '" : "Saved '") + name + "'");
    return true;
}

void PresetEditor::Save() { write(false); }

void PresetEditor::SaveAs() { write(true); }

void PresetEditor::Revert() {
    UndaliaObject* w = target();
    // There is a snapshot once the panel has been opened or a save has succeeded.
    if (!w || !haveRevert_) {
        refuse("There is nothing to go back to yet");
        return;
    }
    // Only the surface changes, not the preset file, and the snapshot is kept, so Revert can be
    // used again after further edits.
    PresetFile::applyValues(*w, revertTo_);
    // Every value reaches the material again.
    w->ResetFlagVariables();
    tell("Back to the look from when the editor opened or last saved");
}

void PresetEditor::Delete() {
    UndaliaObject* w = target();
    const std::string name = trimmed(presetName);
    if (!w || name.empty()) {
        refuse("Give the name of a saved preset to delete");
        return;
    }
    const std::vector<std::string> names = savedNames();
    // The list comes from savedFile alone, which is why a name known only from the shipped presets
    // ends here.
    if (std::find(names.begin(), names.end(), name) == names.end()) {
        refuse("There is no saved preset named '" + name + "'; the shipped presets cannot be deleted");
        return;
    }
    if (statusLine) statusLine->finishBlend();
    if (!PresetFile::useFolderFile(*w, savedFile, false)) {
        refuse("The preset file cannot be read");
        return;
    }
    PresetFile::PresetDelete(*w, name);
    // PresetDelete's outcome is judged by reading the file again: if the name is still listed, the
    // deletion did not reach the disk.
    const std::vector<std::string> left = savedNames();
    if (std::find(left.begin(), left.end(), name) != left.end()) {
        refuse("'" + name + "' could not be deleted: the preset file cannot be written");
        return;
    }
    // The sea keeps its look; the surface no longer stands on a line of that file.
    w->presetIndex = -1;
    // Keeps the offset of one used in write: -1 and 0 together mean that no line is chosen.
    w->presetUseIndex = 0;
    if (statusLine) statusLine->refreshSaved();
    tell("Deleted '" + name + "'");
}

// ---- 6. the panel -------------------------------------------------------------------------------

void PresetEditor::onGuiPass() {
    if (!open) return;
    eng::Gui::panel([this] { drawPanel(); });
}

void PresetEditor::drawPanel() {
    if (!target()) return;
    const ImGuiIO& io = ImGui::GetIO();
    // On the right, below the button that opened it, so that the button can close it again.
    const float width = std::min(470.0f, io.DisplaySize.x * 0.55f);
    // On a 1920 by 1080 display the panel is 470 wide and starts 120 down; on 800 by 600 the
    // shares win, giving 440 and 96.
    const float top = std::min(120.0f, io.DisplaySize.y * 0.16f);
    // The Appearing condition sets place and size only when the window comes up, so the user can
    // move and resize it while it stays open.
    ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x - width - 10, top), ImGuiCond_Appearing);
    ImGui::SetNextWindowSize(ImVec2(width, std::max(200.0f, io.DisplaySize.y - top - 20)), ImGuiCond_Appearing);
    ImGui::SetNextWindowBgAlpha(0.88f);
    bool stay = true;
    // ImGui needs End even when Begin returns false, so this early way out calls it too and still
    // honours the close box.
    if (!ImGui::Begin("Water preset", &stay, ImGuiWindowFlags_NoCollapse)) {
        ImGui::End();
        if (!stay) Close();
        return;
    }

    // The name field keeps its own text while it is typed into; otherwise it shows the name.
    if (!nameActive_) std::snprintf(nameBuffer_, sizeof nameBuffer_, "%s", presetName.c_str());
    ImGui::SetNextItemWidth(-1);
    if (ImGui::InputTextWithHint("##name", "preset name", nameBuffer_, sizeof nameBuffer_)) presetName = nameBuffer_;
    // IsItemActive speaks of the last widget drawn, so this must follow the text field directly.
    // The answer is used in the next frame, to decide whether the buffer may be overwritten with
    // presetName.
    nameActive_ = ImGui::IsItemActive();

    if (ImGui::Button("Save")) Save();
    ImGui::SameLine();
    if (ImGui::Button("Save as")) SaveAs();
    ImGui::SameLine();
    if (ImGui::Button("Revert")) Revert();
    ImGui::SameLine();
    if (ImGui::Button("Delete")) Delete();
    ImGui::SameLine();
    // Only marks the wish to close; Close runs after End, so the window is drawn to its finish
    // first.
    if (ImGui::Button("Close")) stay = false;
    if (!message.empty()) {
        const ImVec4 tint = refused ? ImVec4(1.0f, 0.45f, 0.35f, 1) : ImVec4(0.55f, 1.0f, 0.6f, 1);
        ImGui::PushStyleColor(ImGuiCol_Text, tint);
        // The text goes in as an argument because it can contain a preset name, and a percent sign
        // there would otherwise be read as a format.
        ImGui::TextWrapped("%s", message.c_str());
        ImGui::PopStyleColor();
    }
    ImGui::Separator();

    // The values scroll in a region of their own, so the name, the buttons and the message stay in
    // view.
    ImGui::BeginChild("values");
    ImGui::PushItemWidth(-170);  // room for the labels
    for (int g = 0; g < kGroups; ++g) {
        const Group group = static_cast<Group>(g);
        if (!ImGui::CollapsingHeader(groupName(group), g == 0 ? ImGuiTreeNodeFlags_DefaultOpen : 0)) continue;
        // ImGui identifies widgets by label, and "Blur" and "Refraction" occur under both
        // Reflection and Underwater. The group number keeps them apart, and it also separates a
        // slider such as "Foam" from the heading of the same name.
        ImGui::PushID(g);
        for (const Entry& e : entries()) {
            if (e.group != group) continue;
            switch (e.kind) {
                case Kind::Colour: {
                    // Read from the surface anew each frame, so after a refused edit the widget
                    // shows the value that is really in force.
                    const eng::Colour c = colour(e);
                    float v[4] = {c.r, c.g, c.b, c.a};
                    // The HDR flag lifts the usual limit of 1, since setColour takes components up
                    // to kMaxComponent.
                    if (ImGui::ColorEdit4(e.label, v, ImGuiColorEditFlags_Float | ImGuiColorEditFlags_HDR |
                                                          ImGuiColorEditFlags_AlphaBar))
                        setColour(e, {v[0], v[1], v[2], v[3]});
                    break;
                }
                case Kind::Number:
                case Kind::FlowDegrees: {
                    // Ctrl+click types a value: one the line cannot hold is refused, not clamped.
                    float v = number(e);
                    // The logarithmic scale gives small numbers more of the slider's travel.
                    // Without NoRoundToFormat an edit would be rounded to the three decimals
                    // shown. Flow degrees use a plain linear slider.
                    const ImGuiSliderFlags flags =
                        e.kind == Kind::Number ? ImGuiSliderFlags_Logarithmic | ImGuiSliderFlags_NoRoundToFormat : 0;
                    if (ImGui::SliderFloat(e.label, &v, e.min, e.max, e.kind == Kind::Number ? "%.3f" : "%.1f deg",
                                           flags))
                        setNumber(e, v);
                    break;
                }
                case Kind::Switch: {
                    bool on = number(e) != 0;
                    if (ImGui::Checkbox(e.label, &on)) setSwitch(e, on);
                    break;
                }
            }
        }
        ImGui::PopID();
    }
    ImGui::PopItemWidth();
    ImGui::EndChild();
    ImGui::End();
    if (!stay) Close();
}

// Gives the scene the links, the file name, the key and the visible state by name, and lets
// buttons call the actions. The snapshot and the input hold are left out, so they come about only
// through Open, Close and the save path.
void PresetEditor::describe(eng::TypeBuilder<PresetEditor>& type) {
    type.field("surface", &PresetEditor::surface)
        .field("statusLine", &PresetEditor::statusLine)
        .field("savedFile", &PresetEditor::savedFile)
        .field("toggleKey", &PresetEditor::toggleKey)
        .field("open", &PresetEditor::open)
        .field("presetName", &PresetEditor::presetName)
        .field("message", &PresetEditor::message)
        .field("refused", &PresetEditor::refused)
        .handler("Toggle", &PresetEditor::Toggle)
        .handler("Open", &PresetEditor::Open)
        .handler("Close", &PresetEditor::Close)
        .handler("Save", &PresetEditor::Save)
        .handler("SaveAs", &PresetEditor::SaveAs)
        .handler("Revert", &PresetEditor::Revert)
        .handler("Delete", &PresetEditor::Delete);
}

}  // namespace water
