#pragma once
// An OpenGL ES 3 context with no window: EGL on Mesa's surfaceless platform, drawing the "screen"
// into an offscreen framebuffer. Works without a display (tests, tools, the headless runner's
// screenshots).

#include <memory>
#include <string>

#include "engine/render/GlContext.h"

namespace eng {

class EglOffscreenContext : public GlContext {
public:
    // width, height: pixels of the offscreen screen, >= 1; srgb: an sRGB-encoded screen (for
    // linear colour space). Null with error set when EGL or GLES 3 is not available.
    static std::unique_ptr<EglOffscreenContext> create(int width, int height, bool srgb = false,
                                                       std::string* error = nullptr);
    ~EglOffscreenContext() override;
    EglOffscreenContext(const EglOffscreenContext&) = delete;
    EglOffscreenContext& operator=(const EglOffscreenContext&) = delete;

    bool makeCurrent() override;
    int drawableWidth() const override { return width_; }
    int drawableHeight() const override { return height_; }
    void setDrawableSize(int w, int h) override;
    unsigned screenFramebuffer() const override { return fbo_; }

private:
    EglOffscreenContext() = default;
    void makeFramebuffer();
    void freeFramebuffer();

    void* display_ = nullptr;
    void* context_ = nullptr;
    unsigned fbo_ = 0, colour_ = 0, depth_ = 0;
    int width_ = 1, height_ = 1;
    bool srgb_ = false;
};

}  // namespace eng
