#pragma once
// The backend of headless runs: it keeps a screen size and draws nothing. Culling, visibility and
// render hooks happen in the render system above it, so they behave as with a GPU.

#include <algorithm>

#include "engine/render/backend/RenderBackend.h"

namespace eng {

class NullBackend final : public RenderBackend {
public:
    NullBackend(int w, int h) : width_(std::max(1, w)), height_(std::max(1, h)) {}
    bool drawsPixels() const override { return false; }
    int screenWidth() const override { return width_; }
    int screenHeight() const override { return height_; }
    void setScreenSize(int w, int h) override {
        width_ = std::max(1, w);
        height_ = std::max(1, h);
    }
    void pass(const PassInfo&, std::span<const DrawItem>) override {}
    void bindScreen(bool) override {}
    Image readPixels(const RenderTarget*) override { return {}; }

private:
    int width_;
    int height_;
};

}  // namespace eng
