/*
 * Replays a UI draw list inside one ImGui frame and hands back the draw data. Fonts come first: a
 * font not met before joins baked_ and rebuildAtlas bakes everything again, which kills ImFont
 * pointers taken earlier and has to happen before NewFrame locks the atlas. The commands then go
 * to the background draw list in list order, and the panels run last. Measuring and painting
 * choose fonts through the same pick, so they agree on the baked size.
 */
#include "engine/ui/backend/ImGuiPainter.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

#include "engine/ui/Font.h"
#include "engine/ui/Picture.h"
#include "engine/ui/UiDrawList.h"

namespace eng {

namespace {

// Texts are drawn from the nearest baked size at or above the wanted one, scaled down: sharp at
// every size without baking each one.
constexpr float kBakedSizes[] = {16.0f, 32.0f, 64.0f};

ImU32 toU32(const Colour& c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)); }

}  // namespace

// CreateContext switches to the new context only when none was current, so it is set by hand for
// rebuildAtlas and the earlier one is put back afterwards.
ImGuiPainter::ImGuiPainter() {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    // Null names keep ImGui from writing its settings and log files.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    rebuildAtlas();
    if (previous) ImGui::SetCurrentContext(previous);
}

ImGuiPainter::~ImGuiPainter() {
    if (ImGui::GetCurrentContext() == context_) ImGui::SetCurrentContext(nullptr);
    ImGui::DestroyContext(context_);
}

void ImGuiPainter::makeCurrent() const { ImGui::SetCurrentContext(context_); }

void ImGuiPainter::setDefaultFont(std::shared_ptr<const Font> font) {
    defaultFont_ = std::move(font);
    if (!defaultFont_) return;
    // A font that is already baked needs no new atlas; only the default changes.
    for (const auto& b : baked_)
        if (b.font == defaultFont_) return;
    makeCurrent();
    baked_.push_back({defaultFont_, {}});
    rebuildAtlas();
}

// Works on the current context's atlas, so callers make this painter's context current first.
// Clear frees the ImFonts, hence builtin_ and each sizes list are emptied and refilled. Both are
// filled in kBakedSizes order, which pick relies on when it uses one index for both arrays.
void ImGuiPainter::rebuildAtlas() {
    ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    atlas->Clear();
    builtin_.clear();
    for (float s : kBakedSizes) {
        ImFontConfig cfg;
        cfg.SizePixels = s;
        builtin_.push_back(atlas->AddFontDefault(&cfg));
    }
    for (auto& b : baked_) {
        b.sizes.clear();
        if (!b.font->usable()) continue;  // its texts take the built-in font
        for (float s : kBakedSizes) {
            ImFontConfig cfg;
            cfg.FontDataOwnedByAtlas = false;  // the Font asset keeps the bytes
            // The entry in baked_ shares ownership of the font, so the bytes the atlas points at
            // stay alive with it.
            ImFont* f = atlas->AddFontFromMemoryTTF(const_cast<std::uint8_t*>(b.font->data().data()),
                                                    static_cast<int>(b.font->data().size()), s, &cfg,
                                                    atlas->GetGlyphRangesDefault());
            b.sizes.push_back(f);
        }
    }
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    atlasBuilt_ = atlas->Build();
    atlas->GetTexDataAsRGBA32(&pixels, &w, &h);
    // An id that a renderer backend has already set is kept.
    if (!atlas->TexID) atlas->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(1)));
}

// Collects the missing fonts first so that several new ones cost one rebuild. An unusable font
// stays in baked_ with no sizes, and so does not trigger a rebuild every frame. Because paint
// ignores the result, the owner of the atlas texture calls this beforehand, as
// GlUiRenderer::render does.
bool ImGuiPainter::prepareFonts(const UiDrawList& list) {
    bool added = false;
    for (const auto& c : list.commands()) {
        if (c.kind != UiDrawCommand::Kind::Text || !c.font) continue;
        bool known = false;
        for (const auto& b : baked_) known = known || b.font == c.font;
        if (known) continue;
        baked_.push_back({c.font, {}});
        added = true;
    }
    if (!added) return false;
    makeCurrent();
    rebuildAtlas();
    return true;
}

// A null font means the default one; a font that is unusable or not baked yet falls back to the
// built-in sizes.
ImFont* ImGuiPainter::pick(const std::shared_ptr<const Font>& font, float size) const {
    const std::shared_ptr<const Font>& want = font ? font : defaultFont_;
    const std::vector<ImFont*>* sizes = &builtin_;
    for (const auto& b : baked_)
        if (b.font == want && !b.sizes.empty()) sizes = &b.sizes;
    // Size 20 passes 16 and stops at 32; size 100 runs out of entries and takes 64, scaled up.
    size_t i = 0;
    while (i + 1 < sizes->size() && kBakedSizes[i] < size) ++i;
    return (*sizes)[i];
}

ImVec2 ImGuiPainter::measure(const std::shared_ptr<const Font>& font, float size, const char* begin, const char* end,
                             float wrapWidth) {
    makeCurrent();
    ImFont* f = pick(font, size);
    return f->CalcTextSizeA(size, FLT_MAX, wrapWidth > 0 ? wrapWidth : 0.0f, begin, end);
}

ImDrawData* ImGuiPainter::paint(const UiDrawList& list, int width, int height, float seconds,
                                const TextureFor& textureFor, const std::function<void()>& beforeNewFrame) {
    makeCurrent();
    prepareFonts(list);
    ImGuiIO& io = ImGui::GetIO();
    if (beforeNewFrame) beforeNewFrame();
    // Set after the hook, so these values win over what a platform backend wrote to the same
    // fields. ImGui wants a positive time step, so 0 becomes 1/60.
    io.DisplaySize = ImVec2(static_cast<float>(std::max(width, 1)), static_cast<float>(std::max(height, 1)));
    io.DisplayFramebufferScale = ImVec2(1, 1);
    io.DeltaTime = seconds > 0 ? seconds : 1.0f / 60.0f;
    ImGui::NewFrame();
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    // Untextured shapes sample the atlas's white pixel, leaving just the vertex colour.
    const ImVec2 white = io.Fonts->TexUvWhitePixel;
    for (const auto& c : list.commands()) {
        switch (c.kind) {
            case UiDrawCommand::Kind::Shape: {
                const size_t n = c.points.size();
                // Besides having no area, fewer than three points would make the unsigned n - 2
                // below wrap around.
                if (n < 3) break;
                const ImU32 col = toU32(c.colour);
                const bool textured = c.picture && textureFor && c.uvs.size() == n;
                ImTextureID tex = textured ? textureFor(*c.picture) : ImTextureID{};
                // Pushed before PrimReserve, since a texture change can start a new draw command
                // and the reserved indices must belong to it. A null texture falls back to a plain
                // coloured shape.
                if (textured && tex) dl->PushTextureID(tex);
                dl->PrimReserve(static_cast<int>((n - 2) * 3), static_cast<int>(n));
                // Read before the vertices are written, because PrimWriteVtx advances it.
                const ImDrawIdx base = static_cast<ImDrawIdx>(dl->_VtxCurrentIdx);
                for (size_t i = 0; i < n; ++i) {
                    const ImVec2 uv = textured && tex ? ImVec2(c.uvs[i].x, c.uvs[i].y) : white;
                    dl->PrimWriteVtx(ImVec2(c.points[i].x, c.points[i].y), uv, col);
                }
                // Four points give triangles 0-1-2 and 0-2-3, the six indices reserved above.
                for (size_t i = 1; i + 1 < n; ++i) {
                    dl->PrimWriteIdx(base);
                    dl->PrimWriteIdx(static_cast<ImDrawIdx>(base + i));
                    dl->PrimWriteIdx(static_cast<ImDrawIdx>(base + i + 1));
                }
                if (textured && tex) dl->PopTextureID();
                break;
            }
            case UiDrawCommand::Kind::Text: {
                ImFont* f = pick(c.font, c.fontSize);
                const ImU32 col = toU32(c.colour);
                const char* s = c.text.data();
                const char* end = s + c.text.size();
                // Font size 20 drawn from the 32 pixel bake gives 0.625.
                const float scale = c.fontSize / f->FontSize;
                const float wrap = c.wrap && c.rect.width > 0 ? c.rect.width : 0.0f;
                // Lines first, so that each can be aligned on its own.
                std::vector<std::pair<const char*, const char*>> lines;
                const char* p = s;
                while (p < end) {
                    // Blank lines survive: "a\n\nb" yields three entries, the middle one empty. A
                    // final newline adds none.
                    const char* nl = std::find(p, end, '\n');
                    const char* stop = nl;
                    if (wrap > 0) {
                        const char* w = f->CalcWordWrapPositionA(scale, p, nl, wrap);
                        // A break at p itself is ignored, so the loop always moves forward.
                        if (w > p && w < nl) stop = w;
                    }
                    lines.emplace_back(p, stop);
                    p = stop;
                    if (p < end && *p == '\n') ++p;
                    else while (p < end && *p == ' ') ++p;  // a wrapped line drops the space it broke at
                }
                if (lines.empty()) break;
                const float lineH = c.fontSize;
                const float total = lineH * static_cast<float>(lines.size());
                // Two lines of 20 in a height of 100 leave 60 free; a factor of 0.5 starts them 30
                // down. Text taller than the rectangle makes the remainder negative and spills
                // out.
                float y = c.rect.y + (c.rect.height - total) * verticalOf(c.align);
                for (const auto& [b, e] : lines) {
                    const float w = f->CalcTextSizeA(c.fontSize, FLT_MAX, 0.0f, b, e).x;
                    const float x = c.rect.x + (c.rect.width - w) * horizontalOf(c.align);
                    // Only the drawn position is rounded; y keeps its fraction, so rounding errors
                    // do not add up over the lines.
                    dl->AddText(f, c.fontSize, ImVec2(std::round(x), std::round(y)), col, b, e);
                    y += lineH;
                }
                break;
            }
            case UiDrawCommand::Kind::Box: {
                const ImVec2 a(c.rect.x, c.rect.y), b(c.rect.x + c.rect.width, c.rect.y + c.rect.height);
                if (c.colour.a > 0) dl->AddRectFilled(a, b, toU32(c.colour));
                if (c.border.a > 0) dl->AddRect(a, b, toU32(c.border));
                break;
            }
            case UiDrawCommand::Kind::PushClip:
                // The final true intersects with the clip already in force, so a nested clip can
                // only shrink the area.
                dl->PushClipRect(ImVec2(c.rect.x, c.rect.y), ImVec2(c.rect.x + c.rect.width, c.rect.y + c.rect.height),
                                 true);
                break;
            case UiDrawCommand::Kind::PopClip:
                // The bottom entry is ImGui's own full-screen clip, which a surplus PopClip must
                // not remove.
                if (dl->_ClipRectStack.Size > 1) dl->PopClipRect();
                break;
        }
    }
    // Interactive panels go over everything the list drew.
    for (const UiDrawList::Panel& panel : list.panels()) panel();
    ImGui::Render();
    return ImGui::GetDrawData();
}

}  // namespace eng
