// The showcase's preset editor over a sea with its status line: edits land on the surface, Save
// and Save as write the device's preset file and a saved preset reads back as it was edited,
// joins the status line's preset key and is there in the next run; what a line cannot hold is
// refused in the panel with the file left as it was; the game's keys rest while it is up; a new
// preset from the key blends in.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include <imgui.h>

#include "engine/core/Input.h"
#include "engine/io/Files.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"
#include "engine/ui/backend/ImGuiPainter.h"
#include "tests/engine/io/TempFolder.h"
#include "tests/water/SeaWorld.h"
#include "water/PresetEditor.h"
#include "water/PresetFile.h"
#include "water/guiFPS.h"

namespace water::test {
namespace {

// A sea on a device whose data lives in `device`, with the status line and the editor.
struct Showcase {
    explicit Showcase(const std::string& device) {
        sea.engine->setPersistentFolder(device);
        sea.library->presetRepository = {"water/presets/UNDALIA_PRESET_inland.txt", "water/presets/UNDALIA_PRESET_ocean.txt"};
        gui = sea.module->object().add<guiFPS>();
        gui->savedPresetFile = "saved";
        gui->startPreset = 0;
        editor = sea.module->object().add<PresetEditor>();
        editor->statusLine = gui;
        sea.firstUpdate();
    }

    void tap(const char* key) {
        sea.engine->input().setKey(key, true);
        sea.frame();
        sea.engine->input().setKey(key, false);
        sea.frame();
    }

    std::string file() const { return PresetFile::folderFilePath(*sea.surface, "saved"); }
    std::optional<std::string> fileText() const { return eng::Files::readText(file()); }

    // Applies the saved preset of that name from the file, as a new run would.
    bool loadSaved(const std::string& name) {
        if (!PresetFile::useFolderFile(*sea.surface, "saved", false)) return false;
        for (size_t i = 0; i < sea.surface->presetOptions.size(); ++i)
            if (sea.surface->presetOptions[i] == name) {
                sea.surface->presetIndex = static_cast<int>(i);
                sea.surface->PresetLoad();
                return true;
            }
        return false;
    }

    SeaWorld sea;
    guiFPS* gui = nullptr;
    PresetEditor* editor = nullptr;
};

const PresetEditor::Entry& entry(const char* key) {
    const PresetEditor::Entry* e = PresetEditor::entryFor(key);
    EXPECT_NE(e, nullptr) << key;
    static const PresetEditor::Entry none{};
    return e ? *e : none;
}

TEST(PresetEditorTest, EveryValueAPresetAppliesHasOneGroupedEntry) {
    int loaded = 0;
    for (const auto& b : PresetLine::numberBlocks()) loaded += b.load ? 1 : 0;
    EXPECT_EQ(PresetEditor::entries().size(), static_cast<size_t>(loaded + PresetLine::kColourCount));
    for (const auto& b : PresetLine::numberBlocks()) {
        if (b.load) {
            EXPECT_NE(PresetEditor::entryFor(b.key), nullptr) << b.key;
        }
    }
    for (const auto& b : PresetLine::colourBlocks()) EXPECT_NE(PresetEditor::entryFor(b.key), nullptr) << b.key;
}

TEST(PresetEditorTest, EditsAreSavedAndReadBackThroughTheFile) {
    eng::test::TempFolder device;
    Showcase s(device.path());
    UndaliaObject& w = *s.sea.surface;
    const float flowBefore = w.flow_dir_degrees;
    s.editor->Open();
    ASSERT_TRUE(s.editor->open);
    EXPECT_EQ(s.editor->presetName, "clear blue");  // the preset on show

    struct Row {
        const char* name;
        const char* key;
        float number;  // numbers and switches
        eng::Colour colour;  // colours
        float readBack;  // what the field holds once the saved line is applied
    };
    const Row rows[] = {
        {"tall waves", "_WaveHeight", 2.5f, {}, 2.5f},
        {"flow east", "_Flow_dir_degrees", 90, {}, 90},
        {"flow round", "_Flow_dir_degrees", 360, {}, 0},  // a whole turn is no turn
        {"no foam", "_FoamAmt", 0, {}, 0},
        {"top of the column", "_ShallowFoamAmt", 99.999f, {}, 99.999f},
        {"rounded", "_OverallBright", 1.23456f, {}, 1.235f},  // three decimals
        {"debris", "_EnableUnderDebris", 1, {}, 1},
        {"pale high", "_HighColor", 0, {0.1f, 0.2f, 0.3f, 1}, 0},
        {"bright foam", "_FoamColor", 0, {1.5f, 9.99f, 0, 0.5f}, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const PresetEditor::Entry& e = entry(r.key);
        switch (e.kind) {
            case PresetEditor::Kind::Colour: ASSERT_TRUE(s.editor->setColour(e, r.colour)); break;
            case PresetEditor::Kind::Switch: ASSERT_TRUE(s.editor->setSwitch(e, r.number != 0)); break;
            default: ASSERT_TRUE(s.editor->setNumber(e, r.number)); break;
        }
        s.editor->presetName = r.name;
        s.editor->SaveAs();
        EXPECT_FALSE(s.editor->refused) << s.editor->message;
        EXPECT_EQ(s.editor->message, std::string("Saved '") + r.name + "'");
        EXPECT_EQ(s.gui->displayPreset, r.name);  // the status line stands on it
    }

    // Another look on the sea, then each saved line back from the file.
    s.sea.surface->UndaliaSetPreset(1, 1);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_TRUE(s.loadSaved(r.name));
        const PresetEditor::Entry& e = entry(r.key);
        if (e.kind == PresetEditor::Kind::Colour) {
            const eng::Colour c = s.editor->colour(e);
            EXPECT_NEAR(c.r, r.colour.r, 1e-4f);
            EXPECT_NEAR(c.g, r.colour.g, 1e-4f);
            EXPECT_NEAR(c.b, r.colour.b, 1e-4f);
            EXPECT_NEAR(c.a, r.colour.a, 1e-4f);
        } else {
            EXPECT_NEAR(s.editor->number(e), r.readBack, 1e-4f);
        }
    }
    // Each edit went into its own line; the first stays as it was saved, not with later edits.
    ASSERT_TRUE(s.loadSaved("tall waves"));
    EXPECT_FLOAT_EQ(w.waveHeight, 2.5f);
    EXPECT_NEAR(w.flow_dir_degrees, flowBefore, 0.2f) << "the flow from before the flow edits";

    // Save replaces a saved preset of the same name in place; Delete removes it.
    s.editor->presetName = "tall waves";
    ASSERT_TRUE(s.editor->setNumber(entry("_WaveHeight"), 3.25f));
    s.editor->Save();
    EXPECT_EQ(s.editor->message, "Replaced 'tall waves'");
    ASSERT_TRUE(s.loadSaved("tall waves"));
    EXPECT_FLOAT_EQ(w.waveHeight, 3.25f);
    s.editor->Delete();
    EXPECT_EQ(s.editor->message, "Deleted 'tall waves'");
    EXPECT_FALSE(s.loadSaved("tall waves"));
    EXPECT_TRUE(s.loadSaved("flow east"));
}

TEST(PresetEditorTest, WhatALineCannotHoldIsRefusedInThePanelAndTheFileStays) {
    eng::test::TempFolder device;
    Showcase s(device.path());
    UndaliaObject& w = *s.sea.surface;
    s.editor->Open();
    s.editor->presetName = "keeper";
    s.editor->SaveAs();
    ASSERT_FALSE(s.editor->refused);
    const std::optional<std::string> before = s.fileText();
    ASSERT_TRUE(before);
    const float nan = std::numeric_limits<float>::quiet_NaN();

    struct Row {
        const char* what;
        std::function<void(Showcase&)> act;
        const char* says;  // part of the panel's message
    };
    const Row rows[] = {
        {"no name", [](Showcase& x) { x.editor->presetName = "   "; x.editor->SaveAs(); }, "Give the preset a name"},
        {"a name past the columns", [](Showcase& x) { x.editor->presetName = "twenty-one characters"; x.editor->Save(); },
         "at most 20 characters"},
        {"a line break", [](Showcase& x) { x.editor->presetName = "two\nlines"; x.editor->Save(); }, "no line breaks"},
        {"a wide character", [](Showcase& x) { x.editor->presetName = "caf\xc3\xa9"; x.editor->Save(); }, "no line breaks or accents"},
        {"a name in use", [](Showcase& x) { x.editor->presetName = " keeper "; x.editor->SaveAs(); }, "saved already"},
        {"a shipped preset", [](Showcase& x) { x.editor->presetName = "clear blue"; x.editor->Delete(); },
         "shipped presets cannot be deleted"},
        {"a number past the column", [](Showcase& x) { x.editor->setNumber(entry("_WaveHeight"), 100); },
         "Wave height 100 cannot be kept: a preset holds 0 to 99.999"},
        {"a negative number", [](Showcase& x) { x.editor->setNumber(entry("_FoamAmt"), -0.5f); }, "holds 0 to 99.999"},
        {"not a number", [nan](Showcase& x) { x.editor->setNumber(entry("_TideAmount"), nan); }, "not a number"},
        {"a direction past a turn", [](Showcase& x) { x.editor->setNumber(entry("_Flow_dir_degrees"), 400); },
         "holds 0 to 360"},
        {"a colour past its column", [](Showcase& x) { x.editor->setColour(entry("_LowColor"), {0.2f, 10, 0.2f, 1}); },
         "holds 0 to 9.99"},
        // A value set on the surface by other means is checked when saving.
        {"a surface value past the column", [](Showcase& x) {
             x.sea.surface->waveHeight = 150;
             x.editor->presetName = "keeper";
             x.editor->Save();
             x.sea.surface->waveHeight = 0.8f;
         }, "Wave height is 150"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const float waveHeight = w.waveHeight;
        r.act(s);
        EXPECT_TRUE(s.editor->refused);
        EXPECT_NE(s.editor->message.find(r.says), std::string::npos) << s.editor->message;
        EXPECT_EQ(s.fileText(), before);
        EXPECT_FLOAT_EQ(w.waveHeight, waveHeight);
    }
}

TEST(PresetEditorTest, RevertPutsBackTheLookTheEditorOpenedOn) {
    eng::test::TempFolder device;
    Showcase s(device.path());
    UndaliaObject& w = *s.sea.surface;
    const float height = w.waveHeight;
    const eng::Colour high = w.colorSurfHigh;
    s.editor->Open();
    s.editor->setNumber(entry("_WaveHeight"), height + 1);
    s.editor->setColour(entry("_HighColor"), {1, 0, 0, 1});
    s.sea.frames(2);
    s.editor->Revert();
    EXPECT_FALSE(s.editor->refused);
    EXPECT_FLOAT_EQ(w.waveHeight, height);
    EXPECT_EQ(w.colorSurfHigh, high);
}

TEST(PresetEditorTest, TheGameRestsWhileTheEditorIsUpAndItsKeysCloseIt) {
    eng::test::TempFolder device;
    Showcase s(device.path());
    eng::Input& in = s.sea.engine->input();
    s.tap("tab");
    ASSERT_TRUE(s.editor->open);
    in.setKey("up", true);
    s.sea.frame();
    EXPECT_FALSE(in.held("up"));  // no boat drives under the panel
    in.setKey("up", false);
    s.tap("2");
    EXPECT_EQ(s.gui->usePreset, 0);  // typing a 2 into the name field changes no sea
    s.tap("escape");
    EXPECT_FALSE(s.editor->open);
    s.tap("2");
    EXPECT_EQ(s.gui->usePreset, 1);
    // The on-screen button's handler opens and closes it too; a disabled editor lets go.
    s.editor->Toggle();
    EXPECT_TRUE(in.heldByOverlay());
    s.editor->setEnabled(false);
    EXPECT_FALSE(in.heldByOverlay());
    EXPECT_FALSE(s.editor->open);
}

TEST(PresetEditorTest, SavedPresetsJoinThePresetKeyAndOutliveTheRun) {
    eng::test::TempFolder device;
    float savedHeight = 0;
    {
        Showcase s(device.path());
        s.editor->Open();
        savedHeight = s.sea.surface->waveHeight + 0.75f;
        s.editor->setNumber(entry("_WaveHeight"), savedHeight);
        s.editor->presetName = "harbour dusk";
        s.editor->SaveAs();
        ASSERT_FALSE(s.editor->refused) << s.editor->message;
        s.editor->Close();
        EXPECT_EQ(s.gui->usePreset, guiFPS::kDemoPresets);
        s.tap("2");  // after the saved presets the cycle comes round to the first demo preset
        EXPECT_EQ(s.gui->usePreset, 0);
        EXPECT_EQ(s.gui->displayPreset, "clear blue");
    }
    // The next run: five presses walk the demo presets and land on the saved one.
    Showcase s(device.path());
    const char* walk[] = {"deep dark wave", "caribbean blue", "thick mud", "swimming pool", "harbour dusk"};
    for (const char* name : walk) {
        s.tap("2");
        EXPECT_EQ(s.gui->displayPreset, name);
    }
    EXPECT_NEAR(s.sea.surface->waveHeight, savedHeight, 1e-4f);
    s.tap("2");
    EXPECT_EQ(s.gui->displayPreset, "clear blue");
    EXPECT_EQ(std::make_pair(s.sea.surface->presetFileIndex, s.sea.surface->presetIndex), std::make_pair(1, 0));
}

TEST(PresetEditorTest, TheKeyBlendsTheNextPresetInFromTheLookOnShow) {
    eng::test::TempFolder device;
    Showcase s(device.path());
    s.gui->blendSeconds = 1;
    UndaliaObject& w = *s.sea.surface;
    const float from = w.waveHeight;
    const eng::Colour fromHigh = w.colorSurfHigh;
    const float to = w.PresetGetFloat(1, "_WaveHeight");  // deep dark wave, line 1 of the ocean file
    const eng::Colour toHigh = w.PresetGetColor(1, "_HighColor");
    ASSERT_NE(from, to);
    const size_t lines = w.presetDataArray.size();
    s.sea.engine->input().setKey("2", true);
    s.sea.frame();
    s.sea.engine->input().setKey("2", false);
    s.sea.frame();  // the key counts here: the first step of the blend
    EXPECT_TRUE(s.gui->blending());
    EXPECT_GT(std::fabs(w.waveHeight - from), 0);
    EXPECT_LT(std::fabs(w.waveHeight - from), std::fabs(to - from) * 0.1f);
    s.sea.frames(29);  // half-way: numbers along the S-curve, colours straight
    EXPECT_NEAR(w.waveHeight, from + (to - from) * 0.5f, std::fabs(to - from) * 0.03f);
    EXPECT_NEAR(w.colorSurfHigh.g, fromHigh.g + (toHigh.g - fromHigh.g) * 0.5f, 0.02f);
    s.sea.frames(31);
    EXPECT_FALSE(s.gui->blending());
    EXPECT_FLOAT_EQ(w.waveHeight, to);
    EXPECT_EQ(w.colorSurfHigh, toHigh);
    EXPECT_EQ(w.presetIndex, 1);
    EXPECT_EQ(w.presetDataArray.size(), lines);  // the start line was only borrowed

    // Opening the editor lands a running blend at once, so that edits start from the new look.
    s.tap("2");
    EXPECT_TRUE(s.gui->blending());
    s.editor->Open();
    EXPECT_FALSE(s.gui->blending());
    EXPECT_FLOAT_EQ(w.waveHeight, w.PresetGetFloat(3, "_WaveHeight"));
}

// Paints each frame's UI through Dear ImGui as the window does, with a mouse of its own.
class ImGuiRenderer : public eng::UiRenderer {
public:
    void render(const eng::UiDrawList& list, int width, int height) override {
        painter.paint(list, width, height, 1.0f / 60, {}, [this] {
            ImGuiIO& io = ImGui::GetIO();
            io.MousePos = mouse;
        });
        panelHasMouse = ImGui::GetIO().WantCaptureMouse;
        panels = list.panels().size();
    }
    eng::ImGuiPainter painter;
    ImVec2 mouse{-1, -1};
    bool panelHasMouse = false;
    size_t panels = 0;
};

TEST(PresetEditorTest, ThePanelIsAnImGuiWindowOverTheSeaWhileTheEditorIsOpen) {
    eng::test::TempFolder device;
    Showcase s(device.path());
    auto owned = std::make_unique<ImGuiRenderer>();
    ImGuiRenderer* r = owned.get();
    eng::installUi(*s.sea.engine).setRenderer(std::move(owned));
    r->mouse = ImVec2(700, 300);  // over the right half, where the panel stands
    s.sea.frames(2);
    EXPECT_EQ(r->panels, 0u);
    EXPECT_FALSE(r->panelHasMouse);
    s.editor->Open();
    s.sea.frames(3);  // every group and widget built: a mismatched ImGui stack would assert here
    EXPECT_EQ(r->panels, 1u);
    EXPECT_TRUE(r->panelHasMouse);
    s.editor->presetName = "x";
    s.editor->Save();
    s.editor->presetName = "";
    s.editor->Save();  // a refusal's message in the panel
    s.sea.frames(2);
    EXPECT_TRUE(r->panelHasMouse);
    s.editor->Close();
    s.sea.frames(2);
    EXPECT_EQ(r->panels, 0u);
    EXPECT_FALSE(r->panelHasMouse);
}

}  // namespace
}  // namespace water::test
