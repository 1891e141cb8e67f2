// The immediate-mode GUI pass: skins, the global tint, what is recorded and when.

#include "engine/ui/Gui.h"
#include "engine/ui/GuiSkin.h"
#include "engine/ui/Picture.h"
#include "engine/ui/UiImage.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/engine/JsonVariants.h"

namespace eng::test {
namespace {

// Draws one label outside the pass, which must leave no command, and a fixed set inside it. The
// order of calls in onGuiPass() fixes the indices 0 to 3 the tests read: the skinned label gives
// shadow and text, then come box and picture.
class GuiProbe : public Behaviour {
public:
    std::shared_ptr<GuiSkin> skin;
    std::shared_ptr<Picture> logo = Picture::solid(4, 2, {1, 1, 1, 1});
    int passes = 0;
    void onFrame() override { Gui::label({0, 0, 10, 10}, "outside the pass"); }
    void onGuiPass() override {
        ++passes;
        // The tint holds for the calls after it, so it is put back to white before the box and the
        // picture.
        Gui::setColour({1, 0.5f, 0.5f, 0.5f});
        Gui::label({15, 10, 200, 20}, "+25", skin.get());
        Gui::setColour({1, 1, 1, 1});
        Gui::box({0, 0, 50, 50});
        Gui::drawTexture(Vec2{15, 53}, logo);
    }
};

class GuiPassTest : public UiTest {
protected:
    GuiPassTest() {
        // The root comes first, since the skin's path below is relative to it.
        engine->assets().setRoot(SEA_SOURCE_DIR "/tests/engine/ui/data");
        probe = engine->createObject("Probe")->add<GuiProbe>();
        std::string error;
        probe->skin = engine->assets().load<GuiSkin>("skins/points.skin", &error);
        // EXPECT, since gtest's ASSERT macros return from the function and cannot be used in a
        // constructor.
        EXPECT_TRUE(probe->skin) << error;
        // A widget over the whole screen, so that the draw list also holds a command from outside
        // the pass.
        place("Background", 0, 0, 800, 480)->add<UiImage>();
    }
    // The pointers lead into the draw list, so call this again after each frame().
    std::vector<const UiDrawCommand*> guiCommands() const {
        std::vector<const UiDrawCommand*> out;
        for (const auto& c : ui->drawList().commands())
            if (c.guiPass) out.push_back(&c);
        return out;
    }
    GuiProbe* probe = nullptr;
};

TEST_F(GuiPassTest, SkinnedLabelsDrawTheirShadowFirstUnderTheTint) {
    frame();
    const auto gui = guiCommands();
    ASSERT_EQ(gui.size(), 4u);  // shadow, label, box, picture
    EXPECT_EQ(gui[0]->text, "+25");
    // Two pixels right of and below the label at (15, 10); y grows downwards here.
    EXPECT_EQ(gui[0]->rect, ScreenRect(17, 12, 200, 20));
    EXPECT_EQ(gui[0]->colour, Colour(0, 0, 0, 0.25f));
    EXPECT_EQ(gui[1]->rect, ScreenRect(15, 10, 200, 20));
    EXPECT_EQ(gui[1]->colour, Colour(1, 0.5f, 0.5f, 0.5f));
    EXPECT_FLOAT_EQ(gui[1]->fontSize, 28);
    EXPECT_EQ(gui[1]->align, TextAlign::MiddleCenter);
    EXPECT_EQ(gui[2]->kind, UiDrawCommand::Kind::Box);
    // A box without a text draws no text; the picture at its own pixel size.
    EXPECT_EQ(gui[3]->kind, UiDrawCommand::Kind::Shape);
    EXPECT_EQ(gui[3]->rect, ScreenRect(15, 53, 4, 2));
    EXPECT_EQ(ui->drawList().findText("outside the pass"), nullptr);
    // Widgets lie under the GUI pass.
    EXPECT_FALSE(ui->drawList().commands().front().guiPass);
}

TEST_F(GuiPassTest, SeveralPassesAFrameRecordOnce) {
    // onGuiPass() runs twice a frame, yet the commands stay at one pass's four, so neither passes
    // nor frames pile up.
    ui->setGuiPassesPerFrame(2);
    frame();
    EXPECT_EQ(probe->passes, 2);
    EXPECT_EQ(guiCommands().size(), 4u);
    frame();
    EXPECT_EQ(probe->passes, 4);
    EXPECT_EQ(guiCommands().size(), 4u);
}

TEST(GuiSkins, BadSkinsNameTheirProblem) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"[1, 2]", "a skin must be a JSON object"},
        {R"({"fontSize": -3})", "bad value for 'fontSize'"},
        {R"({"alignment": 9})", "bad value for 'alignment'"},
        {R"({"colour": [1, 1]})", "bad value for 'colour'"},
        {R"({"size": 12})", "unknown skin key 'size'"},
    };
    for (const auto& [text, message] : cases) {
        std::string error;
        EXPECT_EQ(GuiSkin::parse(text, nullptr, error), nullptr) << text;
        EXPECT_EQ(error, message);
    }
}

TEST(GuiSkins, NeverThrowOnAnyTypeInAnyPosition) {
    const std::string valid = R"({"fontSize": 14, "colour": [1, 1, 1, 1], "alignment": 4, "wordWrap": true, "font": "f.ttf",
        "shadow": {"colour": [0, 0, 0], "offset": [1, -1]}, "background": [0, 0, 0, 0.5], "border": [1, 1, 1], "comment": "x"})";
    std::string error;
    // The base text has to parse first, or each variant could fail for the same unrelated reason.
    ASSERT_NE(GuiSkin::parse(valid, nullptr, error), nullptr) << error;
    for (const auto& v : jsonVariants(valid)) {
        error.clear();
        std::shared_ptr<GuiSkin> skin;
        EXPECT_NO_THROW(skin = GuiSkin::parse(v.text, nullptr, error)) << v.where;
        // A null skin and a non-empty error must go together, which is why error is cleared before
        // each parse.
        EXPECT_EQ(skin == nullptr, !error.empty()) << v.where << ": " << error;
    }
}

}  // namespace
}  // namespace eng::test
