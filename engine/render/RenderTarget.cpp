/*
 * Keeps a target's colour image and its optional depth texture the same size, at least 1 pixel
 * each way, at construction and on resizing.
 */
#include "engine/render/RenderTarget.h"

#include <algorithm>

namespace eng {

// Depth bits snap upwards: 8 becomes 16, 20 becomes 24.
RenderTarget::RenderTarget(int width, int height, int depthBits, bool depthTexture)
    : Texture(TextureKind::RenderTarget, std::max(1, width), std::max(1, height)),
      depthBits_(depthTexture ? 24 : (depthBits <= 0 ? 0 : (depthBits <= 16 ? 16 : 24))) {
    setWrapMode(WrapMode::Clamp);
    if (depthTexture) depth_ = std::make_shared<DepthTexture>(this->width(), this->height());
}

void RenderTarget::resize(int w, int h) {
    w = std::max(1, w);
    h = std::max(1, h);
    if (w == width() && h == height()) return;
    setSize(w, h);
    if (depth_) depth_->resize(w, h);
}

}  // namespace eng
