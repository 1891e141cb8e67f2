#pragma once
// Turns a UI draw list into Dear ImGui draw data: shapes as triangle fans, texts laid out with the
// baked fonts, boxes and clip rectangles. It owns its own ImGui context and font atlas; the GL
// backend uploads the atlas and draws the result. Needs no GL itself.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <imgui.h>

namespace eng {

class Font;
class Picture;
class UiDrawList;

class ImGuiPainter {
public:
    ImGuiPainter();
    ~ImGuiPainter();
    ImGuiPainter(const ImGuiPainter&) = delete;
    ImGuiPainter& operator=(const ImGuiPainter&) = delete;

    ImGuiContext* context() const { return context_; }
    // Makes this painter's context the current one (ImGui keeps one global current context).
    void makeCurrent() const;

    void setDefaultFont(std::shared_ptr<const Font> font);
    // Bakes every font the list uses that is not baked yet; true when the atlas was rebuilt (its
    // texture must be uploaded again).
    bool prepareFonts(const UiDrawList& list);

    using TextureFor = std::function<ImTextureID(const Picture&)>;
    // Runs one ImGui frame that draws the list over a width × height pixel screen and returns its
    // draw data (valid until the next call). beforeNewFrame runs just before ImGui's NewFrame
    // (platform and renderer backends start their frames there).
    ImDrawData* paint(const UiDrawList& list, int width, int height, float seconds, const TextureFor& textureFor,
                      const std::function<void()>& beforeNewFrame = {});

    // The pixel size of a text as paint lays it out (wrapWidth <= 0: no wrapping).
    ImVec2 measure(const std::shared_ptr<const Font>& font, float size, const char* begin, const char* end,
                   float wrapWidth);

private:
    ImFont* pick(const std::shared_ptr<const Font>& font, float size) const;
    void rebuildAtlas();

    ImGuiContext* context_ = nullptr;
    std::shared_ptr<const Font> defaultFont_;
    struct Baked {
        std::shared_ptr<const Font> font;
        std::vector<ImFont*> sizes;  // one per kBakedSizes
    };
    std::vector<Baked> baked_;
    std::vector<ImFont*> builtin_;
    bool atlasBuilt_ = false;
};

}  // namespace eng
