#pragma once
// A 2D texture made from an image or from pixels in code. The CPU copy of its pixels stays by
// default, so game code can read texels (the wave height query samples height maps); apply() with
// keepCpuCopy = false drops it once the GPU has the pixels.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Maths.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"

namespace eng {

class Texture2D : public Texture {
public:
    // width, height: pixels, >= 1; mipmaps: build a mip chain on upload. Starts black, opaque.
    Texture2D(int width, int height, bool mipmaps = true);
    static std::shared_ptr<Texture2D> fromImage(const Image& image, bool mipmaps = true);

    bool mipmaps() const { return mipmaps_; }
    // CPU copy present (pixels can be read and changed).
    bool readable() const { return !pixels_.empty(); }

    // x, y: texels from the bottom-left, wrapped by the wrap mode. A texture without its CPU copy
    // logs once and reads (0, 0, 0, 0).
    Colour pixel(int x, int y) const;
    // u, v: 0..1 across the texture from the bottom-left, wrapped, bilinear between texel centres.
    Colour pixelBilinear(float u, float v) const;

    // Changes to the CPU copy reach the GPU at the next apply().
    void setPixel(int x, int y, Colour c);
    // rgba: width × height × 4 bytes, bottom row first; a wrong size is refused with a log line.
    bool setPixels(std::vector<std::uint8_t> rgba);
    void setPixels(const Image& image);
    // Hands the pixels to the GPU at the next draw; keepCpuCopy = false frees them after upload.
    void apply(bool keepCpuCopy = true);
    // New size; pixels start black, opaque.
    void resize(int width, int height);

    // ---- Backend use -----------------------------------------------------------------------
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    // Called by the backend after an upload.
    void uploaded() {
        if (!keepCpuCopy_) std::vector<std::uint8_t>().swap(pixels_);
    }

private:
    Colour texel(int x, int y) const;
    bool mipmaps_;
    bool keepCpuCopy_ = true;
    mutable bool warnedUnreadable_ = false;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace eng
