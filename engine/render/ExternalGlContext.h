#pragma once
// A context made by someone else (the SDL window): the window code creates and owns the GLES 3
// context, makes it current, and tells the renderer its drawable size and how to show a frame.
//
//   auto ctx = std::make_unique<eng::ExternalGlContext>(
//       [window, gl] { return SDL_GL_MakeCurrent(window, gl) == 0; },
//       [window] { SDL_GL_SwapWindow(window); });
//   ctx->setDrawableSize(w, h);  // SDL_GL_GetDrawableSize, again on every resize

#include <functional>
#include <utility>

#include "engine/render/GlContext.h"

namespace eng {

class ExternalGlContext : public GlContext {
public:
    ExternalGlContext(std::function<bool()> makeCurrent, std::function<void()> present)
        : makeCurrent_(std::move(makeCurrent)), present_(std::move(present)) {}

    bool makeCurrent() override { return makeCurrent_ ? makeCurrent_() : true; }
    int drawableWidth() const override { return width_; }
    int drawableHeight() const override { return height_; }
    void setDrawableSize(int w, int h) override {
        width_ = w > 0 ? w : 1;
        height_ = h > 0 ? h : 1;
    }
    void present() override {
        if (present_) present_();
    }

private:
    std::function<bool()> makeCurrent_;
    std::function<void()> present_;
    int width_ = 1;
    int height_ = 1;
};

}  // namespace eng
