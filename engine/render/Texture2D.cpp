/*
 * Keeps a 2D image as RGBA bytes on the CPU, four per texel in row order, and lets code read,
 * filter, change and resize it. Reads wrap their coordinates by the texture's wrap mode, while
 * single writes outside the image are dropped. Edits stay in pixels_ until apply() raises the
 * content version, the number a backend compares to decide on an upload. After the upload the
 * backend calls uploaded(), which may empty pixels_, so the reads and single writes first check
 * for a CPU copy.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace eng {

namespace {
// Adding n or the period before the second % brings a negative remainder back into range: Repeat
// with n = 4 takes -1 to 3. Mirror with n = 4 has a period of 8, so 4 gives 3, 5 gives 2 and -1
// gives 7, which folds to 0.
int wrapIndex(int i, int n, WrapMode mode) {
    if (n <= 0) return 0;
    switch (mode) {
        case WrapMode::Clamp: return std::clamp(i, 0, n - 1);
        case WrapMode::Mirror: {
            const int period = 2 * n;
            int m = ((i % period) + period) % period;
            return m < n ? m : period - 1 - m;
        }
        case WrapMode::Repeat: break;
    }
    return ((i % n) + n) % n;
}
// Adding 0.5 rounds to nearest before the cast cuts the fraction: 0.5 becomes 128.
std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
std::vector<std::uint8_t> blackPixels(int w, int h) {
    std::vector<std::uint8_t> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
    // Starts at byte 3 to set alpha alone, which makes the black opaque.
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
    return px;
}
}  // namespace

Texture2D::Texture2D(int width, int height, bool mipmaps)
    : Texture(TextureKind::Texture2D, std::max(1, width), std::max(1, height)), mipmaps_(mipmaps) {
    // The parameters hide the accessors of the same name. this->width() is the size after clamping
    // to at least 1, which the buffer must match.
    pixels_ = blackPixels(this->width(), this->height());
}

std::shared_ptr<Texture2D> Texture2D::fromImage(const Image& image, bool mipmaps) {
    auto t = std::make_shared<Texture2D>(image.width(), image.height(), mipmaps);
    // An empty image leaves the constructor's black pixels in place.
    if (!image.empty()) t->setPixels(image.bytes());
    return t;
}

// Needs the CPU copy; the callers check readable() first. In a texture 4 texels wide, (1, 2)
// starts at byte (2 * 4 + 1) * 4 = 36.
Colour Texture2D::texel(int x, int y) const {
    const int w = width(), h = height();
    const size_t i = (static_cast<size_t>(wrapIndex(y, h, wrapMode())) * static_cast<size_t>(w) +
                      static_cast<size_t>(wrapIndex(x, w, wrapMode()))) * 4;
    const std::uint8_t* p = pixels_.data() + i;
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

Colour Texture2D::pixel(int x, int y) const {
    if (!readable()) {
        if (!warnedUnreadable_) logWarning("texture '" + name + "' has no CPU copy; its pixels read as 0");
        warnedUnreadable_ = true;
        return {0, 0, 0, 0};
    }
    return texel(x, y);
}

Colour Texture2D::pixelBilinear(float u, float v) const {
    // pixel() supplies both the log line and the zero colour.
    if (!readable()) return pixel(0, 0);
    // NaN or infinity has no texel index, and casting NaN to int is undefined.
    if (!std::isfinite(u) || !std::isfinite(v)) return texel(0, 0);
    // Texel centres sit at (i + 0.5) / size, as the GPU samples them.
    const float fx = u * static_cast<float>(width()) - 0.5f;
    // With a size of 4, 0.5 gives 1.5: halfway between texels 1 and 2. 0 gives -0.5, which blends
    // texels -1 and 0, and the wrap mode decides what -1 means.
    const float fy = v * static_cast<float>(height()) - 0.5f;
    const float x0f = std::floor(fx), y0f = std::floor(fy);
    const float tx = fx - x0f, ty = fy - y0f;
    // Keep the indices in int range for absurd coordinates; wrapping makes the period irrelevant.
    const auto clampIdx = [](float f) { return static_cast<int>(std::clamp(f, -1.0e9f, 1.0e9f)); };
    const int x0 = clampIdx(x0f), y0 = clampIdx(y0f);
    const Colour a = texel(x0, y0), b = texel(x0 + 1, y0), c = texel(x0, y0 + 1), d = texel(x0 + 1, y0 + 1);
    auto mix = [](const Colour& p, const Colour& q, float t) {
        return Colour(p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t);
    };
    return mix(mix(a, b, tx), mix(c, d, tx), ty);
}

void Texture2D::setPixel(int x, int y, Colour c) {
    // Unlike pixel(), coordinates outside the texture are ignored, not wrapped.
    if (!readable() || x < 0 || y < 0 || x >= width() || y >= height()) return;
    std::uint8_t* p = pixels_.data() + (static_cast<size_t>(y) * static_cast<size_t>(width()) + static_cast<size_t>(x)) * 4;
    p[0] = toByte(c.r);
    p[1] = toByte(c.g);
    p[2] = toByte(c.b);
    p[3] = toByte(c.a);
}

bool Texture2D::setPixels(std::vector<std::uint8_t> rgba) {
    const size_t want = static_cast<size_t>(width()) * static_cast<size_t>(height()) * 4;
    if (rgba.size() != want) {
        logWarning("texture '" + name + "': " + std::to_string(rgba.size()) + " bytes of pixels for a " +
                   std::to_string(width()) + " x " + std::to_string(height()) + " texture; refused");
        return false;
    }
    // Also gives a texture whose CPU copy was freed a new one, so it is readable again.
    pixels_ = std::move(rgba);
    return true;
}

void Texture2D::setPixels(const Image& image) {
    // Resizing first makes the byte count match, or the call below would refuse the image.
    if (image.width() != width() || image.height() != height()) resize(image.width(), image.height());
    setPixels(image.bytes());
}

void Texture2D::apply(bool keepCpuCopy) {
    // uploaded() reads this flag after the upload, so the pixels stay readable until then even
    // with false.
    keepCpuCopy_ = keepCpuCopy;
    touchContent();
}

void Texture2D::resize(int w, int h) {
    w = std::max(1, w);
    h = std::max(1, h);
    // Uses the clamped size and replaces the old pixels. setSize() then raises the content
    // version, so the backend sees the change without apply().
    pixels_ = blackPixels(w, h);
    setSize(w, h);
}

}  // namespace eng
