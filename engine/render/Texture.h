#pragma once
// What every texture shares: its size, how it is sampled (wrap and filter) and its GPU copy.
// Texture2D, CubeMap, RenderTarget and the depth texture of a render target derive from it; a
// material's texture property takes any of them.

#include <cstdint>
#include <string>

#include "engine/render/GpuSlot.h"

namespace eng {

enum class TextureKind { Texture2D, CubeMap, RenderTarget, Depth };
enum class WrapMode { Repeat, Clamp, Mirror };
// Point: nearest texel; Bilinear: linear within a mip level; Trilinear: also between levels.
enum class FilterMode { Point, Bilinear, Trilinear };

class Texture {
public:
    virtual ~Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    TextureKind kind() const { return kind_; }
    bool isCube() const { return kind_ == TextureKind::CubeMap; }
    // Pixels; 0 for a texture without data yet.
    int width() const { return width_; }
    int height() const { return height_; }

    WrapMode wrapMode() const { return wrap_; }
    void setWrapMode(WrapMode w) { wrap_ = w; ++samplerVersion_; }
    FilterMode filterMode() const { return filter_; }
    void setFilterMode(FilterMode f) { filter_ = f; ++samplerVersion_; }
    // Colour data stored sRGB-encoded (photos, painted maps); false for data maps (heights,
    // normals, flow). Only matters when the renderer works in linear colour space.
    bool srgb() const { return srgb_; }
    void setSrgb(bool on) { srgb_ = on; ++contentVersion_; }

    std::string name;  // for logs and screenshots, may be empty

    // ---- Backend use -----------------------------------------------------------------------
    std::uint64_t samplerVersion() const { return samplerVersion_; }
    std::uint64_t contentVersion() const { return contentVersion_; }
    GpuSlot& gpu() const { return gpu_; }

protected:
    Texture(TextureKind kind, int width, int height) : kind_(kind), width_(width), height_(height) {}
    void setSize(int w, int h) { width_ = w; height_ = h; ++contentVersion_; }
    void touchContent() { ++contentVersion_; }

private:
    TextureKind kind_;
    int width_;
    int height_;
    WrapMode wrap_ = WrapMode::Repeat;
    FilterMode filter_ = FilterMode::Bilinear;
    bool srgb_ = true;
    std::uint64_t samplerVersion_ = 1;
    std::uint64_t contentVersion_ = 1;
    mutable GpuSlot gpu_;
};

}  // namespace eng
