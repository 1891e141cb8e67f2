#pragma once
// A texture that cameras draw into (reflections, offscreen views): a colour image with a depth
// buffer, optionally a depth texture that shaders can sample. Read its pixels back through
// RenderSystem::readPixels.

#include <memory>

#include "engine/render/Texture.h"

namespace eng {

// The depth image of a render target, for materials that sample scene depth.
class DepthTexture : public Texture {
public:
    DepthTexture(int width, int height) : Texture(TextureKind::Depth, width, height) {
        setFilterMode(FilterMode::Point);
        setWrapMode(WrapMode::Clamp);
        setSrgb(false);
    }
    void resize(int w, int h) { setSize(w, h); }
};

class RenderTarget : public Texture {
public:
    // width, height: pixels, >= 1; depthBits: 0 (none), 16 or 24; depthTexture: keep the depth in a
    // texture shaders can sample (24 bits) instead of a plain buffer.
    RenderTarget(int width, int height, int depthBits = 24, bool depthTexture = false);

    int depthBits() const { return depthBits_; }
    // Null unless the target was made with a depth texture.
    const std::shared_ptr<DepthTexture>& depthTexture() const { return depth_; }
    // New size; the contents are lost.
    void resize(int width, int height);

private:
    int depthBits_;
    std::shared_ptr<DepthTexture> depth_;
};

}  // namespace eng
