#pragma once
// Draws the UI with Dear ImGui's OpenGL ES 3 backend into the current framebuffer. Construct it
// with the GL context current; pictures are uploaded as textures the first time they are drawn
// and again when their pixels change, and dropped when the picture is gone.

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>

#include "engine/ui/UiRenderer.h"
#include "engine/ui/backend/ImGuiPainter.h"

namespace eng {

class Font;
class Picture;

class GlUiRenderer : public UiRenderer {
public:
    GlUiRenderer();
    ~GlUiRenderer() override;
    GlUiRenderer(const GlUiRenderer&) = delete;
    GlUiRenderer& operator=(const GlUiRenderer&) = delete;

    ImGuiPainter& painter() { return painter_; }
    void setDefaultFont(std::shared_ptr<const Font> font) { painter_.setDefaultFont(std::move(font)); }
    // Runs before ImGui's new frame, after the GL backend's (the window starts the SDL one here).
    void setFrameHook(std::function<void()> hook) { frameHook_ = std::move(hook); }
    // The framebuffer standing for the screen (0 for a window; an offscreen context's own).
    void setScreenFramebuffer(unsigned framebuffer) { screenFramebuffer_ = framebuffer; }
    // Runs after every draw: other GL users (the 3D renderer) forget their cached GL state here.
    void setAfterDraw(std::function<void()> hook) { afterDraw_ = std::move(hook); }

    void render(const UiDrawList& list, int width, int height) override;

private:
    ImTextureID textureFor(const Picture& picture);
    void dropStaleTextures();

    ImGuiPainter painter_;
    std::function<void()> frameHook_;
    std::function<void()> afterDraw_;
    unsigned screenFramebuffer_ = 0;
    struct Uploaded {
        std::uint32_t texture = 0;
        std::uint64_t version = 0;
        std::uint64_t lastFrame = 0;
    };
    std::unordered_map<const Picture*, Uploaded> textures_;
    std::uint64_t frame_ = 0;
    bool ready_ = false;
};

}  // namespace eng
