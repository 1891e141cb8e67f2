/*
 * Turns immediate-mode GUI calls into draw commands recorded on the current UiSystem; nothing is
 * drawn at the moment of the call. The drawing functions return quietly when there is no system or
 * it is not recording, so callers need no test of their own. The GUI colour is multiplied in as a
 * command is recorded, so a later setColour leaves earlier commands as they were.
 */
#include "engine/ui/Gui.h"

#include "engine/core/Engine.h"
#include "engine/ui/GuiSkin.h"
#include "engine/ui/Picture.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSystem.h"

namespace eng {

namespace {

// Multiplies each channel, alpha included, so white leaves a colour unchanged and a tint alpha of
// 0.5 halves its opacity.
Colour times(const Colour& a, const Colour& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

void text(UiSystem& ui, const ScreenRect& rect, std::string_view s, const GuiSkin& skin, const Colour& colour,
          const Vec2& shift) {
    UiDrawCommand c;
    c.kind = UiDrawCommand::Kind::Text;
    c.rect = {rect.x + shift.x, rect.y + shift.y, rect.width, rect.height};
    c.colour = times(colour, ui.guiColour());
    c.text = std::string(s);
    c.fontSize = skin.fontSize;
    c.align = skin.alignment;
    c.wrap = skin.wordWrap;
    c.font = skin.font;
    ui.recordGui(std::move(c));
}

void skinnedText(UiSystem& ui, const ScreenRect& rect, std::string_view s, const GuiSkin& skin) {
    if (s.empty()) return;
    // The shadow is recorded before the text so that the text lies over it. Both pass through the
    // GUI tint.
    if (skin.shadow) text(ui, rect, s, skin, skin.shadowColour, skin.shadowOffset);
    text(ui, rect, s, skin, skin.colour, {0, 0});
}

}  // namespace

Colour Gui::colour() {
    UiSystem* ui = UiSystem::current();
    return ui ? ui->guiColour() : Colour(1, 1, 1, 1);
}

void Gui::setColour(const Colour& tint) {
    // Needs a system but not a recording pass, unlike the drawing calls.
    if (UiSystem* ui = UiSystem::current()) ui->setGuiColour(tint);
}

void Gui::label(const ScreenRect& rect, std::string_view s, const GuiSkin* skin) {
    UiSystem* ui = UiSystem::current();
    if (!ui || !ui->guiRecording()) return;
    skinnedText(*ui, rect, s, skin ? *skin : GuiSkin::defaultLabel());
}

void Gui::box(const ScreenRect& rect, std::string_view s, const GuiSkin* skin) {
    UiSystem* ui = UiSystem::current();
    if (!ui || !ui->guiRecording()) return;
    const GuiSkin& k = skin ? *skin : GuiSkin::defaultBox();
    UiDrawCommand c;
    c.kind = UiDrawCommand::Kind::Box;
    c.rect = rect;
    c.colour = times(k.background, ui->guiColour());
    c.border = times(k.border, ui->guiColour());
    ui->recordGui(std::move(c));
    // Recorded after the box so the text lies on its fill; an empty string adds no command.
    skinnedText(*ui, rect, s, k);
}

void Gui::drawTexture(const ScreenRect& rect, const std::shared_ptr<Picture>& picture) {
    UiSystem* ui = UiSystem::current();
    // Only a size of exactly 0 is dropped; a negative one passes and reverses the order of the
    // corners.
    if (!ui || !ui->guiRecording() || !picture || rect.width == 0 || rect.height == 0) return;
    UiDrawCommand c;
    c.kind = UiDrawCommand::Kind::Shape;
    c.rect = rect;
    c.colour = ui->guiColour();
    c.picture = picture;
    c.points = {{rect.x, rect.y}, {rect.x + rect.width, rect.y}, {rect.x + rect.width, rect.y + rect.height},
                {rect.x, rect.y + rect.height}};
    // Paired with points by index, so (0, 0) belongs to the rectangle's top left and (1, 1) to its
    // bottom right.
    c.uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    ui->recordGui(std::move(c));
}

void Gui::drawTexture(const Vec2& topLeft, const std::shared_ptr<Picture>& picture) {
    // The size is read from the picture below, so null must be caught before the other overload
    // can do it.
    if (!picture) return;
    drawTexture(ScreenRect(topLeft.x, topLeft.y, static_cast<float>(picture->width()),
                           static_cast<float>(picture->height())),
                picture);
}

void Gui::panel(std::function<void()> build) {
    UiSystem* ui = UiSystem::current();
    // An empty build is dropped here, since calling an empty std::function throws.
    if (!ui || !ui->guiRecording() || !build) return;
    ui->recordPanel(std::move(build));
}

bool Gui::drawing() {
    UiSystem* ui = UiSystem::current();
    return ui && ui->guiRecording();
}

int Gui::screenWidth() {
    Engine* e = Engine::current();
    // Gives 0 without an engine, so a caller that divides by the size must allow for that.
    return e ? e->input().screenWidth() : 0;
}

int Gui::screenHeight() {
    Engine* e = Engine::current();
    return e ? e->input().screenHeight() : 0;
}

}  // namespace eng
